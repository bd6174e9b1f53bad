// A modal notice over the whole editor: a framed title, a few lines, optionally a link that
// opens the HTML help, and an "OK" button. Any left click outside the link closes it. Shown as
// the frame's modal view (the about box, a pending warning) or inside another modal view (the
// log viewer's error box). UI thread.
#pragma once

#include "vstgui/vstgui.h"

#include <string>
#include <vector>

class cCustomDialogue : public VSTGUI::CView
{
  public:
    static constexpr const char* kLinkText = "Click here to open the HTML manual in your browser.";

    /** The title (null: empty) and the count lines are copied (each cut to 1023 bytes; a null
        entry is empty). helpFile: resource name of the help page, or null for no link. */
    cCustomDialogue(const VSTGUI::CRect& size, const char* title, const char* const* lines, int count,
                    const char* helpFile);
    cCustomDialogue(const cCustomDialogue& other) = default;

    const char* getTitle() const { return m_title.c_str(); }
    const std::vector<std::string>& getLines() const { return m_lines; }
    int getNumLines() const { return static_cast<int>(m_lines.size()); }
    const std::string& getHelpPath() const { return m_helpPath; }
    /** The link's box (parent coordinates); empty until drawn, and without a link. */
    const VSTGUI::CRect& getLinkRect() const { return m_linkRect; }
    /** Why the help page did not open at the last click on the link, shown in the link's box in
        place of its text; empty while it has not failed. */
    const std::string& getLinkProblem() const { return m_linkProblem; }

    void draw(VSTGUI::CDrawContext* context) override;
    /** Left button: the link opens the help page (or says why it cannot); anywhere else closes
        the dialogue. */
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    /** An independent view with the same size, title, lines, help path and link box. */
    VSTGUI::CView* newCopy() const override { return new cCustomDialogue(*this); }

  private:
    bool hasLink() const { return m_helpPath.size() > 1; }

    std::string m_title;
    std::vector<std::string> m_lines;
    std::string m_helpPath;
    VSTGUI::CRect m_linkRect;
    std::string m_linkProblem;
};
