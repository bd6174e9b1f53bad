#include "myEditor.h"

#include "EditorToPluginCoreInterface.h"
#include "Vst2Plugin.h"
#include "vstgui/ctextbutton.h"

using namespace VSTGUI;

myEditor::myEditor(Vst2Plugin* effect, PresetManager& presetManager, EditorToPluginCoreInterface& core,
                   Platform::Logger& log, const char* pluginKey)
    : EditorCore(effect), m_presetManager(presetManager), m_core(core), m_log(log), m_pluginKey(pluginKey)
{
    for (auto& value : m_values)
        value.store(0.0f, std::memory_order_relaxed);
    rect = ERect{0, 0, kHeight, kWidth};
}

bool myEditor::open(void* parentWindow)
{
    if (frame)
        return false;
    frame = new CFrame(CRect(0, 0, kWidth, kHeight), this);
    frame->setBackgroundColor(CColor(53, 53, 53, 255));
    if (!frame->open(parentWindow))
    {
        frame->forget();
        frame = nullptr;
        return false;
    }
    m_switch = new CTextButton(CRect(kSwitchLeft, kSwitchTop, kSwitchRight, kSwitchBottom), this, kSwitchTag,
                               "CC2Volume", CTextButton::kOnOffStyle);
    m_switch->setValue(m_values[kSwitchTag].load(std::memory_order_relaxed) >= 0.5f ? 1.0f : 0.0f);
    m_switch->setBackColor(CColor(122, 122, 122, 255));
    m_switch->setBackColorHighlighted(CColor(201, 201, 201, 255));
    m_switch->setTextColor(CColor(254, 254, 254, 255));
    m_switch->setTextColorHighlighted(CColor(32, 32, 32, 255));
    frame->addView(m_switch);
    return AEffGUIEditor::open(parentWindow);
}

void myEditor::close()
{
    m_switch = nullptr;
    AEffGUIEditor::close();
}

void myEditor::idle()
{
    if (m_switch)
    {
        const float shown = m_values[kSwitchTag].load(std::memory_order_relaxed) >= 0.5f ? 1.0f : 0.0f;
        if (shown != m_switch->getValue() && !m_switch->isEditing())
            m_switch->setValue(shown); // redrawn by the frame's idle below
    }
    AEffGUIEditor::idle();
}

void myEditor::valueChanged(CControl* control)
{
    const int tag = control->getTag();
    if (tag < 0 || tag >= kMaxParameters)
        return;
    m_values[static_cast<size_t>(tag)].store(control->getValue(), std::memory_order_relaxed);
    m_core.paramValueChanged(static_cast<unsigned long>(tag), control->getValue());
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
    return id >= 0 && id < kMaxParameters ? m_values[static_cast<size_t>(id)].load(std::memory_order_relaxed)
                                          : 0.0f;
}
