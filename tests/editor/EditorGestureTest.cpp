// Edit gestures as a host with touch automation sees them: every dialog and toolbar flow and the
// panel's controls driven by the mouse, with a host that records begin and end edit. Each begin
// has its end, and only parameters the user moved are named.
#include "CKickPreviousNext.h"
#include "CKickTwiceZoom.h"
#include "CSimpleLabel.h"
#include "EditorTestSupport.h"
#include "MultiActionDialogButton.h"
#include "SaveDialog.h"
#include "StringsViewer.h"
#include "ToolBar.h"
#include "cMessageDialogue.h"

#include <map>
#include <set>
#include <sstream>

using namespace VSTGUI;
using namespace EditorTest;

namespace
{

class EditorGestures : public EditorFixture
{
  protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        openEditor();
    }
    void TearDown() override
    {
        CNewFileSelector::setScriptedAnswer(nullptr);
        EditorFixture::TearDown();
    }
    ToolBar& toolbar() { return editor->getToolBar(); }
    SaveDialog* dialog() { return toolbar().getSaveDialog(); }
    /** A click a second after the last one (never a double click), then an idle. */
    void clickAt(const CRect& r)
    {
        clock.advance(1000);
        click(r.getCenter().x, r.getCenter().y);
        idle();
    }
    void clickHalf(const CControl* kick, bool right)
    {
        const CRect r = kick->getViewSize();
        clock.advance(1000);
        click(r.left + r.getWidth() * (right ? 0.75 : 0.25), r.getCenter().y);
        idle();
    }
    void chooseMainMenu(const std::string& text)
    {
        COptionMenu* menu = toolbar().getMainMenu();
        for (int32_t i = 0; i < menu->getNbEntries(); ++i)
            if (text == menu->getEntry(i)->getTitle())
            {
                ASSERT_TRUE(menu->chooseEntry(i));
                idle();
                return;
            }
        FAIL() << "no main menu entry " << text;
    }
    /** The question or notice the save dialog put over itself last. */
    cMessageDialogue* message()
    {
        const int32_t n = dialog()->getNbViews();
        CView* last = n > 0 ? dialog()->getView(n - 1) : nullptr;
        return last && last->isTypeOf("cMessageDialogue") && last->isVisible()
                   ? static_cast<cMessageDialogue*>(last)
                   : nullptr;
    }
    void showSaveDialog()
    {
        clickAt(toolbar().getSaveButton()->getViewSize());
        ASSERT_EQ(frame()->getModalView(), dialog());
    }
    void pressAction(int tag, const std::string& name = "")
    {
        if (!name.empty())
            dialog()->getTextEdit()->setText(name.c_str());
        clickAt(dialog()->getActionButtons()[static_cast<size_t>(tag)]->getViewSize());
    }
    /** Closes the self-closing notice of a save with a click anywhere. */
    void dismissModal()
    {
        if (frame()->getModalView())
            clickAt(CRect(400, 300, 401, 301));
    }
    /** A drag on a knob from its centre, up by 20 pixels. */
    void dragKnob(int tag)
    {
        const CPoint c = editor->getControlRect(tag).getCenter();
        clock.advance(1000);
        press(c.x, c.y);
        drag(c.x, c.y - 10);
        drag(c.x, c.y - 20);
        release(c.x, c.y - 20);
        idle();
    }

    /** Empty when every begin has its end (no nesting of one index, nothing left open) and every
        index named lies in `touched`; otherwise what is wrong. */
    static std::string checkGestures(const std::vector<std::string>& gestures, const std::set<int>& touched)
    {
        std::map<int, int> open;
        std::ostringstream problems;
        for (const std::string& g : gestures)
        {
            const bool begin = g.rfind("begin ", 0) == 0;
            const int index = std::stoi(g.substr(begin ? 6 : 4));
            if (!touched.count(index))
                problems << "untouched parameter: " << g << "; ";
            if (begin && open[index]++ > 0)
                problems << "second begin without end: " << g << "; ";
            if (!begin && open[index]-- <= 0)
                problems << "end without begin: " << g << "; ";
        }
        for (const auto& [index, count] : open)
            if (count > 0)
                problems << "never ended: " << index << "; ";
        return problems.str();
    }
    static std::string joined(const std::vector<std::string>& gestures)
    {
        std::string all;
        for (const std::string& g : gestures)
            all += g + ", ";
        return all;
    }
};

} // namespace

TEST_F(EditorGestures, EveryToolbarAndDialogFlowLeavesTheHostWithoutGestures)
{
    // Saving: new preset, overwrite, the unchanged-name question answered NO then YES, Cancel.
    showSaveDialog();
    pressAction(SaveDialog::kSaveNewTag, "Gesture one");
    dismissModal();
    showSaveDialog();
    pressAction(SaveDialog::kOverwriteTag);
    dismissModal();
    showSaveDialog();
    pressAction(SaveDialog::kSaveNewTag, "Gesture one");
    ASSERT_NE(message(), nullptr) << "the unchanged-name question";
    clickAt(message()->getNoRect());
    clickAt(dialog()->getCancelButton()->getViewSize());
    showSaveDialog();
    pressAction(SaveDialog::kSaveNewTag, "Gesture one");
    ASSERT_NE(message(), nullptr);
    clickAt(message()->getYesRect());
    dismissModal();
    EXPECT_EQ(frame()->getModalView(), nullptr);

    // The preset browser, compare, theme menu and zoom.
    clickHalf(toolbar().getPresetKick(), true);
    clickHalf(toolbar().getPresetKick(), false);
    clickHalf(toolbar().getBankKick(), true);
    ASSERT_TRUE(toolbar().getBankMenu()->chooseEntry(0));
    ASSERT_TRUE(toolbar().getPresetMenu()->chooseEntry(1));
    clickAt(toolbar().getCompareLabel()->getViewSize());
    clickAt(toolbar().getCompareLabel()->getViewSize());
    ASSERT_TRUE(toolbar().getThemeMenu()->chooseEntry(1));
    idle();
    clickHalf(toolbar().getZoomControl(), true);
    clickHalf(toolbar().getZoomControl(), false);

    // The main menu: web page, folders, theme reload, about box, conversion with its report
    // saved from the log viewer, and a cancelled conversion.
    chooseMainMenu("www.ombrelune.com");
    chooseMainMenu("explore user presets");
    chooseMainMenu("explore user appearance themes");
    chooseMainMenu("reload appearance themes");
    chooseMainMenu("about and help");
    dismissModal();
    const std::string report = std::string(m_temp / "report.txt");
    std::string answer = std::string(m_temp / "old.fxb");
    CNewFileSelector::setScriptedAnswer(
        [&answer](const CNewFileSelector&, std::vector<std::string>& files)
        {
            if (answer.empty())
                return false;
            files.push_back(answer);
            return true;
        });
    chooseMainMenu("convert old preset / bank file");
    auto* viewer = dynamic_cast<StringsViewer*>(frame()->getModalView());
    ASSERT_NE(viewer, nullptr) << "the conversion report";
    answer = report;
    clickAt(viewer->getBackgroundView()->getSaveRect());
    clickAt(viewer->getBackgroundView()->getOkRect());
    EXPECT_EQ(frame()->getModalView(), nullptr);
    answer.clear();
    chooseMainMenu("convert old preset / bank file");

    EXPECT_EQ(checkGestures(gHost.gestures, {}), "") << joined(gHost.gestures);
}

TEST_F(EditorGestures, PanelControlsNameTheirParameterAndEndEveryGesture)
{
    dragKnob(1);
    clickCentre(23); // HiBoost
    clickCentre(31); // CC to Volume
    ASSERT_TRUE(static_cast<COptionMenu*>(editor->getControl(kReverbMix))->chooseEntry(2));
    const CRect& voices = editor->getControlRect(17);
    clock.advance(1000);
    click(voices.left + voices.getWidth() * 0.8, voices.getCenter().y);
    // Not parameters: the advanced-view switch and the on-screen keyboard.
    const CRect& advanced = editor->getControlRect(kAdvancedViewTag);
    clock.advance(1000);
    click(advanced.getCenter().x, advanced.top + advanced.getHeight() / 4);
    clickCentre(kKeyboardRectTag);

    EXPECT_EQ(checkGestures(gHost.gestures, {1, 17, 23, 31, 45}), "") << joined(gHost.gestures);
    EXPECT_EQ(gHost.gestures.front(), "begin 1");
    EXPECT_EQ(gHost.gestures.back(), "end 17");
    EXPECT_EQ(gHost.gestures.size(), 10u) << joined(gHost.gestures);
}

TEST_F(EditorGestures, AGestureEndsWhenADialogTakesThePressOrTheEditorCloses)
{
    // A notice appears at idle while a knob is held: the drag is taken away and ends.
    const CPoint c = editor->getControlRect(2).getCenter();
    press(c.x, c.y);
    drag(c.x, c.y - 10);
    editor->displayStaticMessage("Something to read");
    idle();
    ASSERT_NE(frame()->getModalView(), nullptr);
    EXPECT_EQ(gHost.gestures, (std::vector<std::string>{"begin 2", "end 2"}));
    dismissModal();

    // The host closes the editor while a knob is held.
    const CPoint k = editor->getControlRect(9).getCenter();
    press(k.x, k.y);
    drag(k.x, k.y - 10);
    closeEditor();
    EXPECT_EQ(gHost.gestures, (std::vector<std::string>{"begin 2", "end 2", "begin 9", "end 9"}));
    openEditor();
    EXPECT_EQ(gHost.gestures.size(), 4u);
}
