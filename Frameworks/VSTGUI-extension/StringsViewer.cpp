/*
 * Builds the log viewer from three parts. A background view lays out and paints the box, the title
 * and the OK and Save buttons from its own size. A data source holds a copy of the log's lines and
 * the widest measured line. A CDataBrowser fills the background's list rectangle. The viewer
 * handles clicks on the painted buttons itself, saves through a platform file chooser and the
 * logger, and puts an error box over itself when saving fails.
 */
#include "StringsViewer.h"

#include "ModalLook.h"
#include "MyColours.h"
#include "ScaledFontFactory.h"
#include "cCustomDialogue.h"

#include "Platform.h"

using namespace VSTGUI;

namespace
{
constexpr CColor kScrollerColour(255, 102, 102, 144);
constexpr CCoord kScrollbarWidth = 10;

CRect frameArea(CFrame* frame)
{
    CRect area = frame->getViewSize();
    // The frame's size moved to (0, 0): the viewer and its background cover the whole frame from
    // its top-left corner.
    return area.moveTo(0, 0);
}
} // namespace

// --- background ---

StringsViewerBackgoundView::StringsViewerBackgoundView(CFrame* frame, const std::string& title,
                                                       ScaledFontFactory* fonts)
    : CView(frameArea(frame)), m_frame(frame), m_title(title), m_fontFactory(fonts)
{
    calculateBoxes();
}

void StringsViewerBackgoundView::calculateBoxes()
{
    const CRect view = getViewSize();
    const CPoint u = ModalLook::unit(view);
    m_boxRect = ModalLook::box(view, 2.3, 3.9);
    const CRect& b = m_boxRect;
    // Example for a 500 by 250 view: unit 20 by 10, box (46, 39, 454, 211), title row 49 to 59,
    // list (66, 59, 434, 191), OK 200 to 240 and Save 260 to 300 in the last row, 201 to 211.
    m_titleRect = CRect(b.left, b.top + u.y, b.right, b.top + 2 * u.y);
    m_listRect = CRect(b.left + u.x, b.top + 2 * u.y, b.right - u.x, b.bottom - 2 * u.y);
    const CCoord cx = b.getCenter().x;
    m_okRect = CRect(cx - 2.5 * u.x, b.bottom - u.y, cx - 0.5 * u.x, b.bottom);
    m_saveRect = CRect(cx + 0.5 * u.x, b.bottom - u.y, cx + 2.5 * u.x, b.bottom);
}

void StringsViewerBackgoundView::draw(CDrawContext* context)
{
    if (m_fontFactory)
        context->setFont(m_fontFactory->getScaledSmallFont());
    ModalLook::drawVeilAndBox(context, getViewSize(), 2.3, 3.9);
    context->drawString(m_title.c_str(), m_titleRect, kCenterText, true);
    ModalLook::drawButton(context, m_okRect, "OK");
    ModalLook::drawButton(context, m_saveRect, "Save");
    setDirty(false);
}

// --- data source ---

StringsViewerDataSource::StringsViewerDataSource(const std::vector<std::string>& lines,
                                                 ScaledFontFactory* fonts)
    : GenericStringListDataBrowserSource(nullptr), m_lines(lines)
{
    setStringList(&m_lines);
    // Without a font factory or platform font nothing is measured, so the widest line stays 0 and
    // the column is 5 wide.
    CFontDesc* font = fonts ? fonts->getScaledSmallFont() : nullptr;
    if (IPlatformFont* platformFont = font ? font->getPlatformFont() : nullptr)
    {
        for (const std::string& line : m_lines)
        {
            const double width = platformFont->getPainter()->getStringWidth(nullptr, line.c_str(), true);
            if (width > m_maxLineWidth)
                m_maxLineWidth = width;
        }
    }
    setupUI(CColor(255, 255, 255, 0), MyColours::yellow, CColor(127, 127, 127, 255), MyColours::sea,
            MyColours::sea, font, -1, 2);
}

CCoord StringsViewerDataSource::dbGetCurrentColumnWidth(int32_t, CDataBrowser*)
{
    return m_maxLineWidth + 5;
}

// --- viewer ---

StringsViewer::StringsViewer(CFrame* frame, const std::string& title, Platform::Logger& log,
                             ScaledFontFactory* fonts)
    : CViewContainer(frameArea(frame)), m_frame(frame), m_logger(log)
{
    m_background = new StringsViewerBackgoundView(frame, title, fonts);
    addView(m_background);

    auto source = owned(new StringsViewerDataSource(log.getLines(), fonts));
    const CRect& list = m_background->getListRect();
    int32_t style = CDataBrowser::kVerticalScrollbar | CDataBrowser::kDontDrawFrame;
    // The horizontal bar is added only when the column cannot fit beside the vertical bar: with a
    // 368-wide list the limit is 358, so a widest line of 360 (column 365) gets one.
    if (source->getMaxLineWidth() + 5 > list.getWidth() - kScrollbarWidth)
        style |= CDataBrowser::kHorizontalScrollbar;
    m_browser = new CDataBrowser(list, source.get(), style, kScrollbarWidth);
    addView(m_browser);

    setTransparency(true);
    if (CScrollbar* bar = m_browser->getVerticalScrollbar())
        bar->setScrollerColor(kScrollerColour);
    if (CScrollbar* bar = m_browser->getHorizontalScrollbar())
        bar->setScrollerColor(kScrollerColour);
}

CMouseEventResult StringsViewer::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    CPoint local(where);
    // Subtracting the child offset gives the coordinates that the children and the background's
    // rectangles use.
    local -= getChildOffset();
    // The list, and an error box in front of everything, handle their own clicks.
    const CView* top = getViewAt(local);
    // Any view found other than the background and the list lies in front of them, such as the
    // error box.
    const bool inFront = top && top != m_background && top != m_browser;
    if (!buttons.isLeftButton() || inFront || m_browser->hitTest(local, buttons))
        return CViewContainer::onMouseDown(where, buttons);

    // OK can close the viewer and release its last reference while this method still runs.
    SharedPointer<CView> keep(this);
    if (m_background->getSaveRect().pointInside(local))
        saveLog();
    else if (m_background->getOkRect().pointInside(local))
        ModalLook::close(this);
    // A left click elsewhere in the viewer is taken and does nothing.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void StringsViewer::saveLog()
{
    std::string path;
    // A selector that cannot be created leaves the path empty, so nothing is saved and no error is
    // shown.
    if (auto selector = owned(CNewFileSelector::create(m_frame, CNewFileSelector::kSelectSaveFile)))
    {
        selector->setTitle("Save Log");
        selector->setDefaultSaveName(Platform::buildMessagesFileName().c_str());
        selector->setDefaultExtension(CFileExtension("Text file", "txt"));
        // A cancelled choice with no problem reported also ends quietly.
        if (selector->runModal() && selector->getNumSelectedFiles() > 0)
            path = selector->getSelectedFile(0);
        else if (!selector->getProblem().empty())
        {
            // The viewer is the editor's modal view: its own box says so at once.
            const char* const lines[] = {"The log cannot be saved:", selector->getProblem().c_str()};
            // The lines point into the selector's problem text; showError copies them before the
            // selector is released.
            showError(lines, 2);
            return;
        }
    }
    if (!path.empty() && !m_logger.saveFile(path))
    {
        static const char* const lines[] = {"Could not save to selected file name"};
        showError(lines, 1);
    }
}

void StringsViewer::showError(const char* const* lines, int count)
{
    // The box covers the whole frame area and is given the frame's focus; m_errorBox keeps
    // pointing at it.
    m_errorBox = new cCustomDialogue(frameArea(m_frame), "Error", lines, count, nullptr);
    addView(m_errorBox);
    if (CFrame* frame = getFrame())
        frame->setFocusView(m_errorBox);
}
