// The editor's per-user settings: zoom level, chosen colour theme, help box and advanced view.
#pragma once

#include "Platform.h"

#include <string>

/** A typed layer over one preference store named after the plug-in key. It keeps no values of its
    own: every load reads the store and every save writes it at once. A load never writes the
    default back. Editor's thread only (and the plug-in's creation thread). */
class PreferencesRegistry
{
  public:
    static constexpr float kDefaultSkinIndex = 1.0f;
    static constexpr int kDefaultTooltipViewState = 1;
    static constexpr int kDefaultMultiControlsViewState = 1;
    /** Zoom levels of the editor: 0 to 5. */
    static constexpr float kMinSkinIndex = 0.0f;
    static constexpr float kMaxSkinIndex = 5.0f;
    static const char kDefaultAppearanceName[]; // "wood red"

    /** Opens the store of that name (the plug-in key). */
    explicit PreferencesRegistry(const char* storeName);
    PreferencesRegistry(const PreferencesRegistry&) = delete;
    PreferencesRegistry& operator=(const PreferencesRegistry&) = delete;

    /** Zoom level index 0..5 as stored; a stored value that is not finite or lies outside 0..5
        (a damaged or foreign store) gives kDefaultSkinIndex. */
    float loadSkinSizeIndex();
    /** Stores the level unchanged, also when it is out of range (the load then refuses it). */
    void saveSkinSizeIndex(float index);

    /** Name of the chosen theme; "wood red" when none is stored. */
    std::string loadAppearanceName();
    void saveAppearanceName(const std::string& name);

    /** File path of the chosen theme; empty when none is stored (or the default theme was chosen). */
    std::string loadAppearanceFileName();
    void saveAppearanceFileName(const std::string& path);

    /** Whether the help box is shown: true when the stored int is not 0. */
    bool loadTooltipViewState();
    /** Stores 1 for true, 0 for false. */
    void saveTooltipViewState(bool visible);

    /** The advanced-view state as stored (the editor treats any non-zero value as shown). */
    int loadMultiControlsViewState();
    /** Stores 1 when value (the switch control's value, 0..1) is at least 0.5, else 0. */
    void saveMultiControlsViewState(float value);

  private:
    Platform::PreferencesRegistryStore m_store;
};
