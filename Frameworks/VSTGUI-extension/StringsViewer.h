// The log viewer: the lines of a Platform::Logger as a scrollable list in a dark box over the
// whole editor, with a title, "OK" (closes) and "Save" (appends the log to a file the user
// chooses; when no file chooser can be shown, an error box over the viewer says why). Shown as
// the frame's modal view, which takes over the creator's reference. UI thread.
#pragma once

#include "vstgui/vstgui.h"

#include <string>
#include <vector>

class ScaledFontFactory;
class cCustomDialogue;

namespace Platform
{
class Logger;
}

/** Draws the veil, the box, the title and the two buttons; knows where they are. */
class StringsViewerBackgoundView : public VSTGUI::CView
{
  public:
    /** A view of the frame's size (at 0, 0); fonts is not owned. */
    StringsViewerBackgoundView(VSTGUI::CFrame* frame, const std::string& title, ScaledFontFactory* fonts);

    /** The rectangles from the view's size. */
    void calculateBoxes();

    const VSTGUI::CRect& getBoxRect() const { return m_boxRect; }
    const VSTGUI::CRect& getTitleRect() const { return m_titleRect; }
    const VSTGUI::CRect& getListRect() const { return m_listRect; }
    const VSTGUI::CRect& getOkRect() const { return m_okRect; }
    const VSTGUI::CRect& getSaveRect() const { return m_saveRect; }

    void draw(VSTGUI::CDrawContext* context) override;

  private:
    VSTGUI::CFrame* m_frame;
    std::string m_title;
    ScaledFontFactory* m_fontFactory;
    VSTGUI::CRect m_boxRect;
    VSTGUI::CRect m_titleRect;
    VSTGUI::CRect m_listRect;
    VSTGUI::CRect m_okRect;
    VSTGUI::CRect m_saveRect;
};

/** A one-column list of its own copy of the log's lines, as wide as the widest line. */
class StringsViewerDataSource : public VSTGUI::GenericStringListDataBrowserSource
{
  public:
    StringsViewerDataSource(const std::vector<std::string>& lines, ScaledFontFactory* fonts);

    double getMaxLineWidth() const { return m_maxLineWidth; }
    /** The widest line + 5. */
    VSTGUI::CCoord dbGetCurrentColumnWidth(int32_t index, VSTGUI::CDataBrowser* browser) override;

  private:
    std::vector<std::string> m_lines;
    double m_maxLineWidth{0.};
};

class StringsViewer : public VSTGUI::CViewContainer
{
  public:
    /** log must outlive the viewer; fonts is not owned. */
    StringsViewer(VSTGUI::CFrame* frame, const std::string& title, Platform::Logger& log,
                  ScaledFontFactory* fonts);
    StringsViewer(const StringsViewer&) = delete;
    StringsViewer& operator=(const StringsViewer&) = delete;

    StringsViewerBackgoundView* getBackgroundView() const { return m_background; }
    VSTGUI::CDataBrowser* getBrowser() const { return m_browser; }
    /** The box shown when saving failed; null otherwise. */
    cCustomDialogue* getErrorBox() const { return m_errorBox; }

    /** Save and OK boxes; the list (and an error box in front) get their clicks as usual. */
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CView* newCopy() const override { return nullptr; }

  private:
    void saveLog();
    /** The error box over the viewer, with those lines (copied). */
    void showError(const char* const* lines, int count);

    VSTGUI::CFrame* m_frame;
    Platform::Logger& m_logger;
    StringsViewerBackgoundView* m_background;
    VSTGUI::CDataBrowser* m_browser;
    cCustomDialogue* m_errorBox{nullptr};
};
