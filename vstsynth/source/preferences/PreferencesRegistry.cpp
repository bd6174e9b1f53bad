// The editor preferences: five keys of the per-user preference store.
#include "PreferencesRegistry.h"

#include <cmath>

namespace
{

// Keys of the store. They are shared with the settings of earlier installations: never rename.
const char kSkinKey[] = "skin";
const char kAppearanceNameKey[] = "appearanceName";
const char kAppearanceFileNameKey[] = "appearanceFileName";
const char kTooltipViewStateKey[] = "tooltipViewState";
const char kMultiControlsViewStateKey[] = "multiControlsViewState";

} // namespace

const char PreferencesRegistry::kDefaultAppearanceName[] = "wood red";

PreferencesRegistry::PreferencesRegistry(const char* storeName) : m_store(storeName) {}

float PreferencesRegistry::loadSkinSizeIndex()
{
    const float index = m_store.loadValue<float>(kSkinKey, kDefaultSkinIndex);
    // The store is outside input: another program or a damaged file may have put anything there.
    if (!std::isfinite(index) || index < kMinSkinIndex || index > kMaxSkinIndex)
        return kDefaultSkinIndex;
    return index;
}

void PreferencesRegistry::saveSkinSizeIndex(float index)
{
    m_store.saveValue<float>(kSkinKey, index);
}

std::string PreferencesRegistry::loadAppearanceName()
{
    return m_store.loadValue<std::string>(kAppearanceNameKey, kDefaultAppearanceName);
}

void PreferencesRegistry::saveAppearanceName(const std::string& name)
{
    m_store.saveValue<std::string>(kAppearanceNameKey, name);
}

std::string PreferencesRegistry::loadAppearanceFileName()
{
    return m_store.loadValue<std::string>(kAppearanceFileNameKey, std::string());
}

void PreferencesRegistry::saveAppearanceFileName(const std::string& path)
{
    m_store.saveValue<std::string>(kAppearanceFileNameKey, path);
}

bool PreferencesRegistry::loadTooltipViewState()
{
    return m_store.loadValue<int>(kTooltipViewStateKey, kDefaultTooltipViewState) != 0;
}

void PreferencesRegistry::saveTooltipViewState(bool visible)
{
    m_store.saveValue<int>(kTooltipViewStateKey, visible ? 1 : 0);
}

int PreferencesRegistry::loadMultiControlsViewState()
{
    // Every int is meaningful here (non-zero = shown), so there is no range to refuse.
    return m_store.loadValue<int>(kMultiControlsViewStateKey, kDefaultMultiControlsViewState);
}

void PreferencesRegistry::saveMultiControlsViewState(float value)
{
    // NaN compares false and so stores 0 (hidden).
    m_store.saveValue<int>(kMultiControlsViewStateKey, value >= 0.5f ? 1 : 0);
}
