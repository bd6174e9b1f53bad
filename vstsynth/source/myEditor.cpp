#include "myEditor.h"

#include "Vst2Plugin.h"

myEditor::myEditor(Vst2Plugin* effect, PresetManager& presetManager, EditorToPluginCoreInterface& core,
                   Platform::Logger& log, const char* pluginKey)
    : EditorCore(effect), m_presetManager(presetManager), m_core(core), m_log(log), m_pluginKey(pluginKey)
{
    for (auto& value : m_values)
        value.store(0.0f, std::memory_order_relaxed);
}

bool myEditor::getRect(ERect** rect)
{
    if (!rect)
        return false;
    *rect = &m_rect;
    return true;
}

void myEditor::refreshParameter(int id, float value)
{
    if (id >= 0 && id < kMaxParameters)
        m_values[static_cast<size_t>(id)].store(value, std::memory_order_relaxed);
}

void myEditor::programChanged(unsigned long category, unsigned long program)
{
    m_category.store(category, std::memory_order_relaxed);
    m_program.store(program, std::memory_order_relaxed);
}

void myEditor::setDisplayParameterInt(int, int) {}

float myEditor::shownValue(int id) const
{
    return id >= 0 && id < kMaxParameters ? m_values[static_cast<size_t>(id)].load(std::memory_order_relaxed) : 0.0f;
}
