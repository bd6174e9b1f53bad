#include "myEditor.h"

#include "CKnobFlatVelmar.h"
#include "CMultiSwitch.h"
#include "CSimpleLabel.h"
#include "CSimpleOnOff.h"
#include "CSliderFlat.h"
#include "CSliderNano.h"
#include "CToolTip.h"
#include "EditorToPluginCoreInterface.h"
#include "Keyboard.h"
#include "Platform.h"
#include "PresetManager.h"
#include "Program.h"
#include "ScaledFontFactory.h"
#include "Vst2Plugin.h"
#include "VstSynthAboutBox.h"
#include "ZRMBackgroundBitmap.h"
#include "cCustomDialogue.h"

#include <cstdio>
#include <memory>

using namespace VSTGUI;

const char* const myEditor::kFontName = "Tahoma_Small";
constexpr float myEditor::kZoomScales[];

void getWidthAndHeight(float level, double& width, double& height, float& scaleX, float& scaleY)
{
    // The level is truncated; any level outside 0..5 (NaN included) gives level 1.
    int index = 1;
    if (level > -1.f && level < static_cast<float>(myEditor::kNumZoomLevels))
        index = static_cast<int>(level);
    const float scale = myEditor::kZoomScales[index];
    width = myEditor::kDesignWidth * static_cast<double>(scale);
    height = myEditor::kDesignHeight * static_cast<double>(scale);
    scaleX = scale;
    scaleY = scale;
}

namespace
{
/** The help-box rectangle on the design panel. */
constexpr double kHelpLeft = 23, kHelpTop = 299, kHelpWidth = 146, kHelpHeight = 84;
} // namespace

// --- construction ---

myEditor::myEditor(Vst2Plugin* effect, PresetManager& presetManager, EditorToPluginCoreInterface& core,
                   Platform::Logger& log, const char* pluginKey)
    : EditorCore(effect), m_fontFactory(nullptr), m_fontName(kFontName), m_preferences(pluginKey),
      m_appearanceFactory(log), m_appearanceManager(m_appearanceFactory),
      m_appearance(m_appearanceFactory, m_appearanceManager, m_preferences), m_presetManager(presetManager),
      m_core(core), m_toolBar(presetManager, core, *this, m_appearanceManager, log)
{
    m_switchColours.m_activeColour = CColor(201, 201, 201, 255);
    m_switchColours.m_backgroundColour = CColor(122, 122, 122, 255);
    m_switchColours.m_frameColour = CColor(122, 122, 122, 255);
    m_switchColours.m_inactiveTextColour = CColor(32, 32, 32, 255);
    m_switchColours.m_activeTextColour = CColor(254, 254, 254, 255);
    for (auto& value : m_newValues)
        value.store(0.f, std::memory_order_relaxed);
    for (auto& flag : m_newValueFlags)
        flag.store(false, std::memory_order_relaxed);
    for (auto& mark : m_newKeyMarks)
        mark.store(0, std::memory_order_relaxed);

    // Hosts size their window from getRect before the first open: report the saved zoom's size.
    double savedWidth = kDesignWidth, savedHeight = kDesignHeight;
    float savedScaleX = 1.f, savedScaleY = 1.f;
    getWidthAndHeight(m_preferences.loadSkinSizeIndex(), savedWidth, savedHeight, savedScaleX, savedScaleY);
    rect = ERect{0, 0, static_cast<int16_t>(savedHeight), static_cast<int16_t>(savedWidth)};

    const std::string fontPath = Platform::getPathForAppResource("Fonts/Tahoma_Small.ttf");
    if (!m_fontRegistry.registerFont(fontPath.c_str(), m_fontName))
        std::fprintf(stderr, "Failed to register font %s\n", m_fontName);
    m_fontFactory = new ScaledFontFactory(m_fontName, kNormalFace);
}

myEditor::~myEditor()
{
    if (frame)
        close(); // the views refer to the records and fonts below
    delete m_fontFactory;
}

// --- opening and closing ---

bool myEditor::open(void* parentWindow)
{
    if (frame)
        return true; // already open
    m_toolBar.setLibraryLock([&core = m_core] { return core.lockLibrary(); });

    m_appearance.reload();
    const float zoomLevel = m_preferences.loadSkinSizeIndex();
    float zoomScaleX = 1.f, zoomScaleY = 1.f;
    getWidthAndHeight(zoomLevel, m_width, m_height, zoomScaleX, zoomScaleY);
    m_fontFactory->setVerticalScaleFactor(zoomScaleY);
    const ERect reported = rect;
    rect = ERect{0, 0, static_cast<int16_t>(m_height), static_cast<int16_t>(m_width)};
    m_scaleX = static_cast<float>(m_width) / static_cast<float>(kDesignWidth);
    m_scaleY = static_cast<float>(m_height) / static_cast<float>(kDesignHeight);

    CFrame* newFrame = new CFrame(CRect(0, 0, m_width, m_height), this);
    if (!newFrame->open(parentWindow))
    {
        newFrame->forget(); // no window could be made: nothing to show
        return false;
    }
    frame = newFrame;
    Platform::addNoticeBoard(this); // message boxes from here on show in the editor

    // What the core sent while closed is superseded by the current program (below).
    m_anyNewValue.store(false);
    for (auto& flag : m_newValueFlags)
        flag.store(false);
    m_newProgram.store(false);
    m_anyNewKeyMark.store(false);
    for (auto& mark : m_newKeyMarks)
        mark.store(0);

    textureFrame(frame);
    createControls();
    setKnobMode(kLinearMode);

    const CRect help(kHelpLeft * m_scaleX, kHelpTop * m_scaleY, (kHelpLeft + kHelpWidth) * m_scaleX,
                     (kHelpTop + kHelpHeight) * m_scaleY);
    m_toolTip = new CToolTip(help, true, kLeftText);
    frame->addView(m_toolTip);
    m_toolTip->setDisplayFont(nullptr, m_fontName);
    m_toolTip->addDependency(this);
    m_toolTip->setExpanded(m_preferences.loadTooltipViewState());
    m_toolTip->setDirty(true);

    CRect editorRect(0, 0, m_width, m_height);
    m_toolBar.CreateToolBarView(editorRect, frame, m_scaleX, m_scaleY, kZoomTag, m_fontFactory,
                                ToolBar::kMenuAll);
    static VstSynthAboutBox aboutBox; // one per process
    m_toolBar.setInitialSelections(zoomLevel, static_cast<int>(m_appearanceManager.getCurrentIndex()),
                                   &aboutBox);

    AEffGUIEditor::open(parentWindow);
    // The saved zoom changed since the host last asked (another instance zoomed): the host's
    // window was sized for the old rectangle.
    if (reported.right != rect.right || reported.bottom != rect.bottom)
        beforeSizeChange(CRect(0, 0, rect.right, rect.bottom), CRect(0, 0, reported.right, reported.bottom));

    const std::shared_ptr<void> lock = m_core.lockLibrary();
    if (const Program* program = m_presetManager.getCurrentProgram())
        for (int id = 0; id < kNumParameters && static_cast<unsigned long>(id) < program->getNumValues();
             ++id)
            applyParameter(id, program->getParameterValue(static_cast<unsigned long>(id)), true);
    return true;
}

void myEditor::close()
{
    Platform::removeNoticeBoard(this);
    {
        std::lock_guard<std::mutex> lock(m_noticesMutex);
        m_notices.clear();
    }
    {
#ifdef _WIN32
        // The Windows editor lets go of these under its lock; the frame is released after.
        Platform::CriticalSection::Holder hold(m_closeLock);
#endif
        AEffEditor::close(); // forgets the host's window
        m_keyboard = nullptr;
        if (m_toolTip)
            m_toolTip->removeDependency(this);
        if (m_advancedViewSwitch)
            m_advancedViewSwitch->removeDependency(this);
        m_toolTip = nullptr;
        m_advancedViewSwitch = nullptr;
    }
    m_toolBar.forgetViews();
    m_controls.fill(nullptr);
    AEffGUIEditor::close(); // releases the frame and every view
    endOpenGestures();      // releasing a pressed control ended its gesture; this is a safety net
}

bool myEditor::isOpen() const
{
    return frame != nullptr;
}

void myEditor::textureFrame(CFrame* target)
{
    if (!target)
        return;
    const CCoord w = target->getWidth();
    const CCoord h = target->getHeight();
    COffscreenContext* context = COffscreenContext::create(target, w, h, 1.);
    if (!context)
        return;
    context->beginDraw();
    auto* background = new ZRMBackgroundBitmap(w, h, m_appearance, m_fontName);
    background->draw(context, CRect(0, 0, w, h), CPoint(0, 0), 1.f);
    background->getAllrCtrls(m_controlRects.data());
    m_themeMenuRect = background->getThemeMenuRect();
    m_toolbarFillerRect = background->getToolbarFillerRect();
    context->endDraw();
    target->setBackground(context->getBitmap());
    context->forget();
    background->forget();
    m_toolBar.setToolbarRects(m_themeMenuRect, m_toolbarFillerRect);
}

// --- idle ---

void myEditor::idle()
{
    applyPendingNews();
    AEffGUIEditor::idle();
    showPendingMessage();

    const uint32_t ticks = getTicks();
    if (static_cast<uint32_t>(ticks - m_lastHoverTicks) < kHoverInterval)
        return;
    m_lastHoverTicks = ticks;
    if (!frame)
        return;
    Mouse_Hover(frame);
}

void myEditor::displayStaticMessage(const char* text)
{
    m_pendingMessage.store(text);
}

void myEditor::showNotice(const std::string& title, const std::vector<std::string>& lines)
{
    std::lock_guard<std::mutex> lock(m_noticesMutex);
    m_notices.push_back({title, lines});
}

void myEditor::showPendingMessage()
{
    const char* message = m_pendingMessage.exchange(nullptr);
    if (message && frame && frame->getModalView())
    {
        // A dialog is open: show the message once it has gone, unless a newer one came.
        const char* none = nullptr;
        m_pendingMessage.compare_exchange_strong(none, message);
        return;
    }
    if (!frame)
        return; // without a frame the message is dropped
    cCustomDialogue* box = nullptr;
    if (message)
        box = new cCustomDialogue(frame->getViewSize(), "Warning!", &message, 1, nullptr);
    else if (!frame->getModalView())
    {
        std::lock_guard<std::mutex> lock(m_noticesMutex);
        if (m_notices.empty())
            return;
        std::vector<const char*> lines;
        for (const std::string& line : m_notices.front().lines)
            lines.push_back(line.c_str());
        box = new cCustomDialogue(frame->getViewSize(), m_notices.front().title.c_str(), lines.data(),
                                  static_cast<int>(lines.size()), nullptr);
        m_notices.pop_front();
    }
    if (!box)
        return;
    frame->setModalView(box);
    frame->setFocusView(box);
}

// --- news from the core ---

void myEditor::refreshParameter(int id, float value)
{
    if (id < 0 || id >= kNumParameters)
        return;
    const auto index = static_cast<size_t>(id);
    m_newValues[index].store(value, std::memory_order_relaxed);
    m_newValueFlags[index].store(true, std::memory_order_release);
    m_anyNewValue.store(true, std::memory_order_release);
}

void myEditor::programChanged(unsigned long, unsigned long)
{
    // The indices are read from the library itself at the next idle, under its lock: a later
    // chunk may have moved the program they name.
    m_newProgram.store(true, std::memory_order_release);
}

void myEditor::setDisplayParameterInt(int id, int value)
{
    if (id != kKeyDownId && id != kKeyUpId)
        return;
    // The keyboard marks key (note - 48) modulo 128; a note below 48 marks a key it does not draw.
    const auto key = static_cast<unsigned>(value - kFirstKeyNote) & 127u;
    m_newKeyMarks[key].store(id == kKeyDownId ? 1 : -1, std::memory_order_relaxed);
    m_anyNewKeyMark.store(true, std::memory_order_release);
}

void myEditor::applyPendingNews()
{
    if (m_anyNewValue.exchange(false, std::memory_order_acq_rel))
        for (int id = 0; id < kNumParameters; ++id)
            if (m_newValueFlags[static_cast<size_t>(id)].exchange(false, std::memory_order_acq_rel))
                applyParameter(id, m_newValues[static_cast<size_t>(id)].load(std::memory_order_relaxed),
                               false);

    if (m_newProgram.load(std::memory_order_acquire) && frame)
        applyProgramNews();

    if (m_anyNewKeyMark.exchange(false, std::memory_order_acq_rel))
        for (int key = 0; key < 128; ++key)
        {
            const int8_t mark =
                m_newKeyMarks[static_cast<size_t>(key)].exchange(0, std::memory_order_relaxed);
            if (mark != 0)
                updateKeyboard(mark > 0 ? kKeyDownId : kKeyUpId, key + kFirstKeyNote);
        }
}

void myEditor::applyProgramNews()
{
    // A host thread busy with the library (a chunk being read) keeps the news for the next idle:
    // the editor never waits for it.
    const std::shared_ptr<void> lock = m_core.tryLockLibrary();
    if (!lock)
        return;
    m_newProgram.store(false, std::memory_order_release);
    // The library as it is now, under the lock: a later chunk may have moved the program that
    // the news named to another index.
    m_toolBar.programChanged(m_presetManager.getCurrentCategoryIndex(),
                             m_presetManager.getCurrentProgramIndex());
}

void myEditor::updateKeyboard(int id, int value)
{
    if (!m_keyboard)
        return;
    if (id == kKeyDownId)
        m_keyboard->noteOn(value - kFirstKeyNote);
    else if (id == kKeyUpId)
        m_keyboard->noteOff(value - kFirstKeyNote);
}

void myEditor::applyParameter(int id, float value, bool always)
{
    if (id < 0 || id >= kNumParameters || !frame)
        return;
    CControl* control = m_controls[static_cast<size_t>(id)];
    if (!control)
        return;
    // The reverb menu takes the integer part as its entry: 0.25 steps, rounded.
    const float before = control->getValue();
    control->setValue(id == kReverbMix ? value * 4.f + 0.5f : value);
    // A control that already shows the value keeps its texts, which were made for that value
    // (every path that sets a control's value renews them): nothing to redraw.
    if (!always && control->getValue() == before)
        return;
    refreshDisplay(id);
}

// --- toolbar ---

void myEditor::requestApppearanceReload()
{
    m_appearance.reload();
}

void myEditor::setColours(int themeIndex)
{
    m_appearance.selectAppearance(themeIndex < 0 ? 0ul : static_cast<unsigned long>(themeIndex));
    if (frame)
    {
        textureFrame(frame);
        frame->invalid();
    }
    applyOwnThemeColours();
    m_appearance.styleToolTip(m_toolTip);
}

void myEditor::handleZoom(float level)
{
    const double oldWidth = m_width;
    const double oldHeight = m_height;
    const float oldFontScale = m_fontFactory->getVerticalScaleFactor();
    m_previousWidth = m_width;
    m_previousHeight = m_height;
    float zoomScaleX = 1.f, zoomScaleY = 1.f;
    getWidthAndHeight(level, m_width, m_height, zoomScaleX, zoomScaleY);
    m_preferences.saveSkinSizeIndex(level);
    m_fontFactory->setVerticalScaleFactor(zoomScaleY);
    if (!frame || !frame->setSize(m_width, m_height))
    {
        // Refused (or closed): everything stays at the size the frame has; the next opening
        // applies the saved level.
        m_width = oldWidth;
        m_height = oldHeight;
        m_fontFactory->setVerticalScaleFactor(oldFontScale);
        return;
    }
    const CRect size(0, 0, m_width, m_height);
    frame->setViewSize(size);
    frame->setMouseableArea(size);
    frame->setDirty(true);
    frame->invalid();
    frame->parentSizeChanged();
    textureFrame(frame);

    m_scaleX = static_cast<float>(m_width) / static_cast<float>(m_previousWidth);
    m_scaleY = static_cast<float>(m_height) / static_cast<float>(m_previousHeight);
    for (int32_t i = 0; i < frame->getNbViews(); ++i)
    {
        CView* view = frame->getView(i);
        CRect r = view->getViewSize();
        r.left *= m_scaleX;
        r.right *= m_scaleX;
        r.top *= m_scaleY;
        r.bottom *= m_scaleY;
        view->setViewSize(r);
        view->setMouseableArea(r);
        m_toolBar.onZoom(view, r);
    }
    scaleReverbMenuFont();
}

// --- edit gestures ---

void myEditor::controlBeginEdit(CControl* control)
{
    const int32_t tag = control ? control->getTag() : -1;
    if (tag < 0 || tag >= kNumParameters || m_controls[static_cast<size_t>(tag)] != control)
        return;
    bool& open = m_gestureOpen[static_cast<size_t>(tag)];
    if (open)
        return;
    open = true;
    AEffGUIEditor::beginEdit(tag);
}

void myEditor::controlEndEdit(CControl* control)
{
    // The control table may already be cleared (closing): what was begun is ended.
    const int32_t tag = control ? control->getTag() : -1;
    if (tag < 0 || tag >= kNumParameters)
        return;
    bool& open = m_gestureOpen[static_cast<size_t>(tag)];
    if (!open)
        return;
    open = false;
    AEffGUIEditor::endEdit(tag);
}

void myEditor::beginEdit(int32_t) {}

void myEditor::endEdit(int32_t) {}

void myEditor::endOpenGestures()
{
    for (int32_t tag = 0; tag < kNumParameters; ++tag)
        if (m_gestureOpen[static_cast<size_t>(tag)])
        {
            m_gestureOpen[static_cast<size_t>(tag)] = false;
            AEffGUIEditor::endEdit(tag);
        }
}

// --- dependencies ---

CMessageResult myEditor::notify(CBaseObject* sender, IdStringPtr message)
{
    if (message == CToolTip::kStateViewChanged)
        if (auto* toolTip = dynamic_cast<CToolTip*>(sender))
            m_preferences.saveTooltipViewState(toolTip->isExpanded());
    if (message == CMultiSwitch::kStateViewAdvanced)
        if (auto* control = dynamic_cast<CControl*>(sender))
            m_preferences.saveMultiControlsViewState(control->getValue());
    return kMessageUnknown;
}

// --- help box ---

void myEditor::Mouse_Hover(CFrame* target)
{
    if (!target || target->getCurrentMouseButtons().getButtonState() != 0)
        return; // a drag: keep what the box shows
    if (!m_toolTip || target->getModalView())
        return;
    // The box repaints only when the text changes (the pointer moved to another control).
    const char(*lines)[HelpTexts::kLineSize] = HelpTexts::sToolTipx;
    CPoint where;
    target->getCurrentMouseLocation(where);
    if (CView* view = target->getViewAt(where))
    {
        if (view == m_toolBar.getMainMenu())
            lines = HelpTexts::sToolTipST;
        else if (view == m_advancedViewSwitch)
            lines = HelpTexts::sToolTipAV;
        else if (view->isTypeOf("CControl"))
        {
            const int32_t tag = static_cast<CControl*>(view)->getTag();
            if (tag >= 0 && tag < kNumParameters)
                lines = HelpTexts::sToolTip[tag].lines;
            else if (tag == kZoomTag)
                lines = HelpTexts::sToolTipKZ;
        }
    }
    m_toolTip->setString128(lines);
}
