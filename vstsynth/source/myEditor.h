#pragma once
/*
 * The plug-in editor.
 *
 * Minimal form until the editor lands: no window of its own; it tells the host its panel size
 * (840 x 568) and keeps the latest values the core sends, in atomics, for the editor's thread.
 */
#include "EditorCore.h"

#include <array>
#include <atomic>

class EditorToPluginCoreInterface;
class PresetManager;
class Vst2Plugin;

namespace Platform
{
class Logger;
}

class myEditor : public EditorCore
{
public:
    static constexpr int kWidth = 840;
    static constexpr int kHeight = 568;
    static constexpr int kMaxParameters = 64;

    myEditor(Vst2Plugin* effect, PresetManager& presetManager, EditorToPluginCoreInterface& core,
             Platform::Logger& log, const char* pluginKey);

    bool getRect(ERect** rect) override;

    void refreshParameter(int id, float value) override;
    void programChanged(unsigned long category, unsigned long program) override;
    void setDisplayParameterInt(int id, int value) override;
    void displayStaticMessage(const char*) override {}

    float shownValue(int id) const;

private:
    ERect m_rect{0, 0, kHeight, kWidth};
    PresetManager& m_presetManager;
    EditorToPluginCoreInterface& m_core;
    Platform::Logger& m_log;
    const char* m_pluginKey;
    std::array<std::atomic<float>, kMaxParameters> m_values{};
    std::atomic<unsigned long> m_category{0};
    std::atomic<unsigned long> m_program{0};
};
