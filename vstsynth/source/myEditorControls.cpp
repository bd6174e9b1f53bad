// The editor's controls: which control stands for which parameter, how they are built when the
// editor opens, and how values travel between them and the core. User-interface thread.
#include "myEditor.h"

#include "CKnobFlatVelmar.h"
#include "CMultiSwitch.h"
#include "CSimpleLabel.h"
#include "CSimpleOnOff.h"
#include "CSliderFlat.h"
#include "CSliderNano.h"
#include "EditorToPluginCoreInterface.h"
#include "Keyboard.h"
#include "ScaledFontFactory.h"
#include "Vst2Plugin.h"

using namespace VSTGUI;

namespace
{
constexpr long kFlatSliderStyle = 0x4002;
constexpr long kNanoSliderStyle = 0x4001;
constexpr int kKeyboardWhiteKeys = 25;
constexpr int kKeyboardFirstKey = 0; // C
constexpr char kAdvancedSwitchAlpha = 111;
constexpr double kSegmentLabelGap = 1.2;

struct KnobSpec
{
    int tag;
    int positions; // 1 plain, -1 bipolar
    bool showValue;
};
// In building (and drawing) order.
constexpr KnobSpec kKnobs[] = {
    {0, 1, true},  {1, 1, true},   {2, 1, true},  {3, 1, false},  {4, 1, false},  {5, 1, true},
    {6, 1, false}, {7, 1, false},  {8, 1, true},  {9, 1, true},   {10, 1, true},  {11, 1, false},
    {13, 1, true}, {14, 1, false}, {15, 1, true}, {12, -1, true}, {16, -1, true},
};

struct OnOffSpec
{
    int tag;
    const char* text;
};
constexpr OnOffSpec kSideSwitches[] = {{31, "CC"}, {32, "AT"}, {33, "CC"}, {34, "AT"}, {35, "CC"},
                                       {36, "AT"}, {39, "CC"}, {40, "AT"}, {41, "CC"}, {42, "CC"},
                                       {43, "CC"}, {37, "CC"}, {38, "CC"}, {27, "KT"}};

struct ValueLabelSpec
{
    int label;
    int parameter;
};
constexpr ValueLabelSpec kValueLabels[] = {{48, 3},  {49, 4},  {50, 6},  {51, 7},  {52, 11},
                                           {53, 14}, {57, 21}, {54, 17}, {55, 18}, {56, 19}};

/** Controls that the advanced-view switch shows and hides, in this order. */
constexpr int kAdvancedTags[] = {28, 29, 30, 31, 32, 33, 34, 35, 36, 37,
                                 38, 39, 40, 41, 42, 43, 44, 46, 20, 24};

const char* const kReverbEntries[] = {"space off", "small room", "large room", "small hall", "large hall"};

constexpr int kBellowsRateTag = 13;
constexpr int kBellowsModeTag = 14;
} // namespace

CControl* myEditor::getControl(int tag) const
{
    return tag >= 0 && tag < kNumControlTags && frame ? m_controls[static_cast<size_t>(tag)] : nullptr;
}

const CRect& myEditor::getControlRect(int tag) const
{
    static const CRect kNone;
    return tag >= 0 && tag < kNumControlTags ? m_controlRects[static_cast<size_t>(tag)] : kNone;
}

// --- building ---

void myEditor::createControls()
{
    for (const KnobSpec& k : kKnobs)
        CreateKnobView(k.tag, k.positions, k.showValue);
    applyOwnThemeColours();
    for (const OnOffSpec& s : kSideSwitches)
        CreateOnOffDisplay(s.tag, s.text);
    CreateSliderFlat(44);
    CreateSliderFlat(46);
    CreateOnOffDisplay(23, " HiBoost ");
    CreateFlatSliderWithSideLabels(24, "|L|", "|H|");
    CreateReverbMenu();
    CreateFlatSliderWithSideLabels(25, "|S|", "|L|");
    for (int tag : {29, 30, 28})
        CreateSliderFlat(tag);
    for (int tag : {21, 17, 18, 19})
        CreateSliderNano(tag);
    CreateSegmentSwitch(22, "L", "H");
    CreateSegmentSwitch(26, "+", "=");
    CreateSliderFlat(20);
    for (const ValueLabelSpec& v : kValueLabels)
        CreateValueDisplay(v.label, v.parameter);

    const auto below = [this](int tag, double shiftX)
    {
        const CRect& r = getControlRect(tag);
        return CRect(r.left - shiftX * m_scaleX, r.bottom + 2 * m_scaleY, r.right - shiftX * m_scaleX,
                     r.bottom + 16 * m_scaleY);
    };
    CreateHideableLabel(20000, "AT", below(20, 0));
    CreateHideableLabel(20002, "CC", below(30, 11));
    CreateHideableLabel(20001, "PB", below(28, 0));
    const CRect& phase = getControlRect(44);
    CreateHideableLabel(20003, "Phi",
                        CRect(phase.left, phase.top - phase.getHeight() - 2 * m_scaleY, phase.right,
                              phase.top - phase.getHeight() + 12 * m_scaleY));

    CreateAdvancedViewSwitch();

    m_keyboard = new Keyboard(getControlRect(kKeyboardRectTag), this, kKeyboardTag, kKeyboardWhiteKeys,
                              kKeyboardFirstKey);
    frame->addView(m_keyboard);
}

void myEditor::applyOwnThemeColours()
{
    const CColor active = m_appearance.getColourById(kControlActive);
    const CColor background = m_appearance.getColourById(kMainBackground);
    const CColor rim = m_appearance.getColourById(kKnobRim);
    const CColor label = m_appearance.getColourById(kLabelFont);

    m_switchColours.m_activeColour = active;
    m_switchColours.m_backgroundColour = background;
    m_switchColours.m_frameColour = rim;
    m_switchColours.m_activeTextColour = active;

    m_sliderColours.m_backgroundColour = background;
    m_sliderColours.m_frameColour = rim;
    m_sliderColours.m_handleColour = label;
    m_sliderColours.m_trackColour = label;
    m_sliderColours.m_activeTextColour = active;
    m_sliderColours.m_trackBackColour = background;

    if (auto* menu = dynamic_cast<COptionMenu*>(getControl(kReverbMix)))
    {
        menu->setBackColor(m_switchColours.m_backgroundColour);
        menu->setFrameColor(m_switchColours.m_frameColour);
        menu->setFontColor(m_switchColours.m_activeTextColour);
    }
}

void myEditor::addControl(CControl* control, int tag)
{
    frame->addView(control);
    m_controls[static_cast<size_t>(tag)] = control;
}

void myEditor::CreateKnobView(int tag, int positions, bool showValue)
{
    const CRect& r = getControlRect(tag);
    if (r.getWidth() <= 0)
        return;
    auto* knob = new CKnobFlatVelmar(r, this, tag, m_appearance.getKnobConfig(), positions);
    knob->DoCurve(false);
    knob->SeeValue(showValue);
    addControl(knob, tag);
}

void myEditor::CreateSliderFlat(int tag)
{
    const CRect& r = getControlRect(tag);
    auto* slider = new CSliderFlat(r, this, tag, 0, static_cast<long>(r.getHeight()), *m_fontFactory,
                                   m_appearance.getSliderConfig(), kFlatSliderStyle);
    slider->reverseColours(true);
    addControl(slider, tag);
}

void myEditor::CreateFlatSliderWithSideLabels(int tag, const char* first, const char* second)
{
    const CRect& r = getControlRect(tag);
    auto* slider = new CSliderFlat(r, this, tag, 0, static_cast<long>(r.getHeight()), *m_fontFactory,
                                   m_sliderColours, kFlatSliderStyle);
    slider->addSideLabels(true, first, second);
    slider->addLayer(true);
    addControl(slider, tag);
}

void myEditor::CreateSliderNano(int tag)
{
    const CRect& r = getControlRect(tag);
    addControl(new CSliderNano(r, this, tag, 0, static_cast<long>(r.getWidth() - r.getHeight()),
                               m_appearance.getSliderConfig(), kNanoSliderStyle),
               tag);
}

void myEditor::CreateOnOffDisplay(int tag, const char* text)
{
    auto* onOff = new CSimpleOnOff(getControlRect(tag), this, tag, m_switchColours);
    onOff->setString32(text);
    addControl(onOff, tag);
}

void myEditor::CreateSwitchOnOff(int tag)
{
    const CRect& r = getControlRect(tag);
    if (r.getWidth() <= 0)
        return;
    addControl(new CSimpleOnOff(r, this, tag, m_appearance.getSecondSwitchConfig()), tag);
}

void myEditor::CreateSegmentSwitch(int tag, const char* first, const char* second)
{
    auto* segments =
        new CMultiSwitch(getControlRect(tag), this, tag, 2, *m_fontFactory, m_appearance.getSwitchConfig());
    const char* labels[] = {first, second};
    segments->setLabels(labels);
    segments->setLabelsGapV(kSegmentLabelGap);
    addControl(segments, tag);
    segments->setSwitchBkground(true);
}

void myEditor::CreateReverbMenu()
{
    auto* menu = new COptionMenu(getControlRect(kReverbMix), this, kReverbMix, nullptr, nullptr, 0);
    for (const char* entry : kReverbEntries)
        menu->addEntry(entry);
    addControl(menu, kReverbMix);
    applyOwnThemeColours(); // the menu takes the switch colours
}

void myEditor::CreateValueDisplay(int label, int parameter)
{
    auto* display = new CSimpleLabel(getControlRect(label), false, kCenterText);
    display->setTag(label);
    char text[kVstMaxParamStrLen + 1] = {};
    if (effect)
        effect->getParameterDisplay(parameter, text);
    text[kVstMaxParamStrLen] = '\0';
    display->setString128(text);
    display->setFontColourOnly(m_appearance.getSliderConfig().m_handleColour);
    addControl(display, label);
}

void myEditor::CreateHideableLabel(int tag, const char* text, const CRect& r)
{
    auto* label = new CSimpleLabel(r, false, kCenterText);
    label->setTag(tag);
    label->setString128(text);
    label->setFontColourOnly(m_appearance.getColourById(kLabelFont));
    label->setMouseEnabled(false);
    frame->addView(label);
}

void myEditor::CreateAdvancedViewSwitch()
{
    m_advancedViewSwitch = new CMultiSwitch(getControlRect(kAdvancedViewTag), this, kAdvancedViewTag, 2,
                                            *m_fontFactory, m_appearance.getSwitchConfig());
    const char* labels[] = {"show less", "show more"};
    m_advancedViewSwitch->setLabels(labels);
    m_advancedViewSwitch->setSwitchBkground(true);
    addControl(m_advancedViewSwitch, kAdvancedViewTag);
    m_advancedViewSwitch->setBkgdAlpha(kAdvancedSwitchAlpha);
    m_advancedViewSwitch->addDependency(this);
    const bool shown = m_preferences.loadMultiControlsViewState() != 0;
    m_advancedViewSwitch->setValue(shown ? 1.f : 0.f);
    setAdditionalViewsVisibility(shown);
}

// --- values both ways ---

void myEditor::valueChanged(CControl* control)
{
    if (!control)
        return;
    const int32_t tag = control->getTag();
    const float value = control->getValue();
    if (tag == kReverbMix)
    {
        m_core.paramValueChanged(kReverbMix, value * 0.25f);
        refreshDisplay(kReverbMix);
    }
    else if (tag >= 0 && tag < kNumParameters)
    {
        m_newValueFlags[static_cast<size_t>(tag)].store(false); // a host value sent before is stale
        m_core.paramValueChanged(static_cast<unsigned long>(tag), value);
        refreshDisplay(tag);
    }
    else if (tag == kAdvancedViewTag)
    {
        setAdditionalViewsVisibility(value >= 0.5f);
        if (frame)
            frame->invalid();
        notify(m_advancedViewSwitch, CMultiSwitch::kStateViewAdvanced);
    }

    if (control == m_keyboard)
    {
        const int key = m_keyboard->getKeyPressed();
        if (key != m_lastKeyboardKey)
        {
            if (m_lastKeyboardKey != -1)
                m_core.changedDisplayParameterInt(kKeyUpId, m_lastKeyboardKey + kFirstKeyNote);
            if (key != -1)
                m_core.changedDisplayParameterInt(kKeyDownId, key + kFirstKeyNote);
            m_lastKeyboardKey = key;
        }
    }
    m_toolBar.checkIfPresetBecameDirty();
}

void myEditor::refreshDisplay(int tag)
{
    DisplayHelperAndValue(tag, getControl(tag), nullptr);
    for (const ValueLabelSpec& v : kValueLabels)
        if (v.parameter == tag)
            DisplayHelperAndValue(tag, getControl(tag), getControl(v.label));
    if (tag == kBellowsModeTag) // the bellows rate's text depends on the mode
        DisplayHelperAndValue(kBellowsRateTag, getControl(kBellowsRateTag), nullptr);
}

void myEditor::DisplayHelperAndValue(int id, CControl* control, CControl* label)
{
    char text[128] = {};
    m_core.requestForFormattedParameterString(id, text, sizeof text);
    text[sizeof text - 1] = '\0';
    if (control && control->isTypeOf("CKnobFlatVelmar"))
    {
        static_cast<CKnobFlatVelmar*>(control)->setString32(text);
        control->setDirty(true);
    }
    if (control && control->isTypeOf("CSliderFlat"))
    {
        static_cast<CSliderFlat*>(control)->setString32(text);
        control->setDirty(true);
    }
    if (label && label->isTypeOf("CSimpleLabel"))
        static_cast<CSimpleLabel*>(label)->setString128(text);
}

void myEditor::setAdditionalViewsVisibility(bool visible)
{
    for (int tag : kAdvancedTags)
        if (CControl* control = getControl(tag))
            control->setVisible(visible);
    if (!frame)
        return;
    for (int32_t i = 0; i < frame->getNbViews(); ++i)
    {
        CView* view = frame->getView(i);
        if (view && view->isTypeOf("CSimpleLabel"))
        {
            const int32_t tag = static_cast<CSimpleLabel*>(view)->getTag();
            if (tag >= kAftertouchLabel && tag <= kPhaseLabel)
                view->setVisible(visible);
        }
    }
}
