// The editor's controls: which control stands for which parameter, how they are built when the
// editor opens, and how values travel between them and the core. User-interface thread.
#include "myEditor.h"

#include "Appearance.h"
#include "CKnobFlatVelmar.h"
#include "CMultiSwitch.h"
#include "CSimpleLabel.h"
#include "CSimpleOnOff.h"
#include "CSliderFlat.h"
#include "CSliderNano.h"
#include "EditorToPluginCoreInterface.h"
#include "Keyboard.h"
#include "PanelColours.h"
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

// One knob per entry, handed unchanged to CreateKnobView.
struct KnobSpec
{
    int tag;
    // Passed to the CKnobFlatVelmar constructor as its positions argument.
    int positions; // 1 plain, -1 bipolar
    // Forwarded to SeeValue.
    bool showValue;
};
// In building (and drawing) order.
constexpr KnobSpec kKnobs[] = {
    {kVolume, 1, true},       {kBrighter1, 1, true},    {kBrighter2, 1, true},    {kHarmonics11, 1, false},
    {kHarmonics12, 1, false}, {kModulation1, 1, true},  {kHarmonics21, 1, false}, {kHarmonics22, 1, false},
    {kModulation2, 1, true},  {kResonance, 1, true},    {kChorus, 1, true},       {kRatio, 1, false},
    {kBellowsRate, 1, true},  {kBellowsMode, 1, false}, {kBreath, 1, true},       {kKeys, -1, true},
    {kMasterP, -1, true},
};

// A two-state switch and the short text it shows, set through setString32.
struct OnOffSpec
{
    int tag;
    const char* text;
};
constexpr OnOffSpec kSideSwitches[] = {
    {kCC2Volume, "CC"},      {kAT2Volume, "AT"},    {kCC2Brighter1, "CC"},   {kAT2Brighter1, "AT"},
    {kCC2Brighter2, "CC"},   {kAT2Brighter2, "AT"}, {kCC2Chorus, "CC"},      {kAT2Chorus, "AT"},
    {kCC2Ratio, "CC"},       {kCC2Breath, "CC"},    {kCC2BellowsRate, "CC"}, {kCC2Modulation1, "CC"},
    {kCC2Modulation2, "CC"}, {kKTSwitch, "KT"}};

// Pairs a value label's tag with the parameter whose formatted text it shows. refreshDisplay scans
// this table by parameter to find the label to renew.
struct ValueLabelSpec
{
    int label;
    int parameter;
};
constexpr ValueLabelSpec kValueLabels[] = {{kHarmonics11Label, kHarmonics11},
                                           {kHarmonics12Label, kHarmonics12},
                                           {kHarmonics21Label, kHarmonics21},
                                           {kHarmonics22Label, kHarmonics22},
                                           {kRatioLabel, kRatio},
                                           {kBellowsModeLabel, kBellowsMode},
                                           {kVelocityAmpLabel, kVelocityAmp},
                                           {kVoicesLabel, kVoices},
                                           {kCouplerLabel, kCoupler},
                                           {kChangerLabel, kChanger}};

/** Controls that the advanced-view switch shows and hides, in this order. */
constexpr int kAdvancedTags[] = {kPBRange,      kCCSource,       kCCValue,        kCC2Volume,
                                 kAT2Volume,    kCC2Brighter1,   kAT2Brighter1,   kCC2Brighter2,
                                 kAT2Brighter2, kCC2Modulation1, kCC2Modulation2, kCC2Chorus,
                                 kAT2Chorus,    kCC2Ratio,       kCC2Breath,      kCC2BellowsRate,
                                 kBank1Phase,   kHrPlus,         kCrtlAftertouch, kChorusLHMix};

// The entry's index is the menu value. valueChanged sends index * 0.25 to the core, and
// applyParameter maps back with value * 4 + 0.5. For example, "large room" is index 2: it goes out
// as 0.5 and returns as 2.5, whose integer part is 2 again.
const char* const kReverbEntries[] = {"space off", "small room", "large room", "small hall", "large hall"};
} // namespace

// Returns null whenever no frame exists, so callers outside an open editor get nothing even before
// close clears the table. The range covers label tags as well as parameter ids.
CControl* myEditor::getControl(int tag) const
{
    return tag >= 0 && tag < kNumControlTags && frame ? m_controls[static_cast<size_t>(tag)] : nullptr;
}

// The rectangles come from the painted background in textureFrame at the current size. A tag out
// of range gets a shared empty rectangle rather than an index past the array.
const CRect& myEditor::getControlRect(int tag) const
{
    static const CRect kNone;
    return tag >= 0 && tag < kNumControlTags ? m_controlRects[static_cast<size_t>(tag)] : kNone;
}

// --- building ---

void myEditor::createControls()
{
    // The order matters. Knobs come first; then applyOwnThemeColours fills m_switchColours and
    // m_sliderColours before the switches and side-label sliders that are built from them. The
    // frame must exist and textureFrame must already have filled the rectangles.
    for (const KnobSpec& k : kKnobs)
        CreateKnobView(k.tag, k.positions, k.showValue);
    applyOwnThemeColours();
    for (const OnOffSpec& s : kSideSwitches)
        CreateOnOffDisplay(s.tag, s.text);
    CreateSliderFlat(kBank1Phase);
    CreateSliderFlat(kHrPlus);
    CreateOnOffDisplay(kHiBoost, " HiBoost ");
    CreateFlatSliderWithSideLabels(kChorusLHMix, "|L|", "|H|");
    CreateReverbMenu();
    CreateFlatSliderWithSideLabels(kBoxSize, "|S|", "|L|");
    for (int tag : {kCCSource, kCCValue, kPBRange})
        CreateSliderFlat(tag);
    for (int tag : {kVelocityAmp, kVoices, kCoupler, kChanger})
        CreateSliderNano(tag);
    CreateSegmentSwitch(kTuneComb, "L", "H");
    CreateSegmentSwitch(kGainChange, "+", "=");
    CreateSliderFlat(kCrtlAftertouch);
    for (const ValueLabelSpec& v : kValueLabels)
        CreateValueDisplay(v.label, v.parameter);

    // Gives a strip under a control's rectangle, from 2 to 16 design units below its bottom, moved
    // left by shiftX design units. For kCCValue at scale 1.22, the shift of 11 becomes 13.42
    // pixels.
    const auto below = [this](int tag, double shiftX)
    {
        const CRect& r = getControlRect(tag);
        return CRect(r.left - shiftX * m_scaleX, r.bottom + 2 * m_scaleY, r.right - shiftX * m_scaleX,
                     r.bottom + 16 * m_scaleY);
    };
    CreateHideableLabel(kAftertouchLabel, "AT", below(kCrtlAftertouch, 0));
    CreateHideableLabel(kControllerLabel, "CC", below(kCCValue, 11));
    CreateHideableLabel(kPitchBendLabel, "PB", below(kPBRange, 0));
    const CRect& phase = getControlRect(kBank1Phase);
    // The Phi label sits one slider height above the phase slider. It spans from 2 design units
    // above that point to 12 below it.
    CreateHideableLabel(kPhaseLabel, "Phi",
                        CRect(phase.left, phase.top - phase.getHeight() - 2 * m_scaleY, phase.right,
                              phase.top - phase.getHeight() + 12 * m_scaleY));

    CreateAdvancedViewSwitch();

    // The keyboard is added to the frame directly, not through addControl, so it has no entry in
    // m_controls. valueChanged recognises it by pointer.
    m_keyboard = new Keyboard(getControlRect(kKeyboardRectTag), this, kKeyboardTag, kKeyboardWhiteKeys,
                              kKeyboardFirstKey);
    frame->addView(m_keyboard);
}

// Copies theme colours into the switch and slider records. The reverb menu is recoloured here
// directly as well. In the first call from createControls the menu does not exist yet and is
// skipped; CreateReverbMenu calls this again once the menu is built.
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

    // Null when closed or before the menu is built, so the menu colours are then left alone.
    if (auto* menu = dynamic_cast<COptionMenu*>(getControl(kReverbMix)))
    {
        menu->setBackColor(m_switchColours.m_backgroundColour);
        menu->setFrameColor(m_switchColours.m_frameColour);
        menu->setFontColor(m_switchColours.m_activeTextColour);
    }
}

// The frame owns the view. The table only records it under its tag for getControl and
// applyParameter. The tag is not range-checked here, so callers pass only tags below
// kNumControlTags.
void myEditor::addControl(CControl* control, int tag)
{
    frame->addView(control);
    m_controls[static_cast<size_t>(tag)] = control;
}

void myEditor::CreateKnobView(int tag, int positions, bool showValue)
{
    const CRect& r = getControlRect(tag);
    // A zero-width rectangle means the background gave no place for this knob. No knob is made and
    // its table slot stays null, which applyParameter and refreshDisplay already tolerate.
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
    // Entries are added in table order, so each entry's position is its menu value.
    auto* menu = new COptionMenu(getControlRect(kReverbMix), this, kReverbMix, nullptr, nullptr, 0);
    for (const char* entry : kReverbEntries)
        menu->addEntry(entry);
    addControl(menu, kReverbMix);
    applyOwnThemeColours(); // the menu takes the switch colours
    scaleReverbMenuFont();
}

void myEditor::scaleReverbMenuFont()
{
    // The kit's standard menu font fills the box at the design size; the menu grows with the
    // zoom, and so must its text, or the entry shrinks to a corner of a box twice its height.
    // A font of the menu's own: the kit's standard font is shared.
    auto* menu = dynamic_cast<COptionMenu*>(getControl(kReverbMix));
    if (!menu)
        return;
    // Built anew on each call at the kit font's size times the vertical zoom factor. A size s at
    // zoom level 4 (1.7) becomes 1.7 s.
    const auto font = makeOwned<CFontDesc>(kNormalFont->getName(),
                                           kNormalFont->getSize() * m_fontFactory->getVerticalScaleFactor(),
                                           kNormalFont->getStyle());
    menu->setFont(font.get());
}

void myEditor::CreateValueDisplay(int label, int parameter)
{
    auto* display = new CSimpleLabel(getControlRect(label), false, kCenterText);
    display->setTag(label);
    char text[kVstMaxParamStrLen + 1] = {};
    if (effect)
        effect->getParameterDisplay(parameter, text);
    // The display buffer is terminated at its last byte whatever getParameterDisplay wrote.
    // Without an effect the text stays empty.
    text[kVstMaxParamStrLen] = '\0';
    display->setString128(text);
    // Below the keyboard the label sits on the darkened band, where the accent may not read.
    const Appearance* theme = m_appearance.getCurrentAppearance();
    // Only labels whose top lies at or below the keyboard rectangle's bottom take the bottom-row
    // colour. Every other label takes the slider handle colour.
    if (theme && display->getViewSize().top >= getControlRect(kKeyboardRectTag).bottom)
    {
        const AppearanceColourItem c = PanelColours::bottomRowValueText(*theme);
        display->setFontColourOnly(CColor(c.red, c.green, c.blue, 255));
    }
    else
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
    // The switch and the labels get the saved state together here. Setting the value does not call
    // the listener, so visibility is applied directly rather than through valueChanged.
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
    // The menu value is the entry index 0 to 4, and the core gets a quarter of it: entry 4 is sent
    // as 1.0.
    if (tag == kReverbMix)
    {
        m_core.paramValueChanged(kReverbMix, value * 0.25f);
        refreshDisplay(kReverbMix);
    }
    else if (tag >= 0 && tag < kNumParameters)
    {
        // The flag is cleared before the value is sent. A host value queued earlier would
        // otherwise overwrite the user's value at the next idle.
        m_newValueFlags[static_cast<size_t>(tag)].store(false); // a host value sent before is stale
        m_core.paramValueChanged(static_cast<unsigned long>(tag), value);
        refreshDisplay(tag);
    }
    else if (tag == kAdvancedViewTag)
    {
        // The two-state switch counts as "show more" from 0.5 up.
        setAdditionalViewsVisibility(value >= 0.5f);
        if (frame)
            frame->invalid();
        // Routed through notify so the new state is saved in the preferences, as the switch's own
        // dependency message would do.
        notify(m_advancedViewSwitch, CMultiSwitch::kStateViewAdvanced);
    }

    if (control == m_keyboard)
    {
        // getKeyPressed gives -1 for no key. When the pressed key changes, the old key is released
        // before the new one sounds. For example, moving from key 0 to key 3 sends key-up for note
        // 48, then key-down for note 51.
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
    // Runs after every control change, the keyboard included, so the toolbar can compare the panel
    // with the stored preset.
    m_toolBar.checkIfPresetBecameDirty();
}

void myEditor::refreshDisplay(int tag)
{
    // Renews the control's own text first. Then, for a parameter with a value label (kRatio and
    // kRatioLabel, say), the label gets the same formatted text.
    DisplayHelperAndValue(tag, getControl(tag), nullptr);
    for (const ValueLabelSpec& v : kValueLabels)
        if (v.parameter == tag)
            DisplayHelperAndValue(tag, getControl(tag), getControl(v.label));
    if (tag == kBellowsMode) // the bellows rate's text depends on the mode
        DisplayHelperAndValue(kBellowsRate, getControl(kBellowsRate), nullptr);
}

void myEditor::DisplayHelperAndValue(int id, CControl* control, CControl* label)
{
    // The core's text is cut to 127 characters and terminated. Only knobs and flat sliders show it
    // on the control, and only a CSimpleLabel label takes it.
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
    // The advanced controls are found through the table. The hideable labels are not in the table,
    // so they are found by scanning the frame's views, which relies on their tags lying from
    // kAftertouchLabel through kPhaseLabel.
    for (int tag : kAdvancedTags)
        if (CControl* control = getControl(tag))
            control->setVisible(visible);
    // With no frame there are no views to scan, and getControl above has already returned null for
    // each tag.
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
