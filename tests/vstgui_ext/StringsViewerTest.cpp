// The log viewer: listing a log, the scroll bars, saving to a file chosen in a scripted file
// selector (appending), the error box when the file cannot be written, and closing.
#include "DialogTestSupport.h"

#include "MyColours.h"
#include "ScaledFontFactory.h"
#include "StringsViewer.h"
#include "cCustomDialogue.h"

#include "Platform.h"

#include <fstream>
#include <sstream>

namespace
{

using namespace dialogtest;
namespace fs = std::filesystem;

class LogViewer : public DialogTest
{
  protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Platform::init("Tavo LX", "TavoLX");
        // A per-process folder for saved files, removed in TearDown.
        folder = fs::temp_directory_path() / ("tavo-logviewer-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        // Clearing the script in TearDown leaves no scripted selector for later tests.
        CNewFileSelector::setScriptedAnswer(nullptr);
        fs::remove_all(folder);
        DialogTest::TearDown();
    }
    StringsViewer* show(const char* title = "[ Diagnostic log ]")
    {
        auto* viewer = new StringsViewer(frame.get(), title, log, &fonts);
        EXPECT_TRUE(frame->setModalView(viewer)); // the frame takes the creator's reference
        return viewer;
    }
    /** The selector answers with path (or cancels when empty) and records what it was asked. */
    void answerWith(const std::string& path)
    {
        // Each call logs title|default name|extension|style; an empty path cancels by returning
        // false without adding a file.
        CNewFileSelector::setScriptedAnswer(
            [this, path](const CNewFileSelector& s, std::vector<std::string>& files)
            {
                asked.push_back(s.getTitle() + "|" + s.getDefaultSaveName() + "|" +
                                (s.getDefaultExtension() ? s.getDefaultExtension()->getExtension() : "") +
                                "|" + std::to_string(s.getStyle()));
                if (path.empty())
                    return false;
                files.push_back(path);
                return true;
            });
    }
    static std::string read(const fs::path& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    Platform::Logger log;
    ScaledFontFactory fonts{"Arial", 0};
    fs::path folder;
    std::vector<std::string> asked;
};

TEST_F(LogViewer, ListsTheLogLinesInItsOwnCopy)
{
    log.addLine("Error in theme file");
    log.addLine("    line 3, column 7");
    log.addLine("    unknown key \"foo\"");
    StringsViewer* viewer = show();
    // The viewer lists the log as it was when shown, so it still has 3 rows.
    log.addLine("later line"); // shown only by a viewer opened later
    snapshot("log_viewer");
    CDataBrowser* browser = viewer->getBrowser();
    EXPECT_EQ(browser->getDelegate()->dbGetNumRows(browser), 3);
    // The browser fills the list rect exactly, and lines this short need only a vertical scroll
    // bar.
    EXPECT_EQ(browser->getViewSize(), viewer->getBackgroundView()->getListRect());
    EXPECT_NE(browser->getVerticalScrollbar(), nullptr);
    EXPECT_EQ(browser->getHorizontalScrollbar(), nullptr);
    EXPECT_EQ(browser->getVerticalScrollbar()->getScrollerColor(), CColor(255, 102, 102, 144));
}

TEST_F(LogViewer, BoxesFollowTheUnitOfTheFrame)
{
    StringsViewer* viewer = show();
    const StringsViewerBackgoundView* b = viewer->getBackgroundView();
    // Unit (33.6, 22.72); box (77.28, 88.608)-(762.72, 479.392), centre x 420.
    EXPECT_NEAR(b->getListRect().left, 110.88, 1e-9);
    // The list starts two units (45.44) below the box's top, at 134.048, and ends two units above
    // its bottom, at 433.952.
    EXPECT_NEAR(b->getListRect().top, 88.608 + 2 * 22.72, 1e-9);
    EXPECT_NEAR(b->getListRect().bottom, 479.392 - 2 * 22.72, 1e-9);
    // OK and Save together span 5 units centred on 420, from 336 to 504, on the box's last unit
    // row from 456.672.
    EXPECT_NEAR(b->getOkRect().left, 420 - 2.5 * 33.6, 1e-9);
    EXPECT_NEAR(b->getSaveRect().right, 420 + 2.5 * 33.6, 1e-9);
    EXPECT_NEAR(b->getSaveRect().top, 479.392 - 22.72, 1e-9);
}

TEST_F(LogViewer, WideLinesGetAHorizontalScrollBar)
{
    log.addLine(std::string(400, 'W'));
    StringsViewer* viewer = show("[ Preset conversion ]");
    snapshot("log_viewer_wide");
    auto* source = static_cast<StringsViewerDataSource*>(viewer->getBrowser()->getDelegate());
    // 400 'W' characters measure wider than the list, which brings the horizontal bar.
    EXPECT_GT(source->getMaxLineWidth(), viewer->getBackgroundView()->getListRect().getWidth());
    EXPECT_NE(viewer->getBrowser()->getHorizontalScrollbar(), nullptr);
}

TEST_F(LogViewer, SaveAppendsTheLogToTheChosenFile)
{
    const fs::path file = folder / "saved.txt";
    {
        std::ofstream out(file);
        out << "earlier\n";
    }
    log.addLine("one");
    StringsViewer* viewer = show();
    log.addLine("two"); // Save writes what the log holds now
    answerWith(file.string());
    click(viewer->getBackgroundView()->getSaveRect());
    // The save appends each log line followed by a newline after the existing text.
    EXPECT_EQ(read(file), "earlier\none\ntwo\n");
    ASSERT_EQ(asked.size(), 1u);
    // The selector is asked once with the title, the default name from Platform, extension txt and
    // style 1.
    EXPECT_EQ(asked[0], "Save Log|" + Platform::buildMessagesFileName() + "|txt|1");
    // Saving keeps the viewer open and shows no error box.
    EXPECT_EQ(frame->getModalView(), viewer);
    EXPECT_EQ(viewer->getErrorBox(), nullptr);
}

TEST_F(LogViewer, EmptyLogAndCancelledSelector)
{
    const fs::path file = folder / "empty.txt";
    StringsViewer* viewer = show();
    EXPECT_EQ(viewer->getBrowser()->getDelegate()->dbGetNumRows(viewer->getBrowser()), 0);
    answerWith("");
    click(viewer->getBackgroundView()->getSaveRect());
    // Cancelling writes nothing, while a chosen path with an empty log still creates an empty
    // file.
    EXPECT_FALSE(fs::exists(file));
    answerWith(file.string());
    click(viewer->getBackgroundView()->getSaveRect());
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(read(file), "");
    EXPECT_EQ(viewer->getErrorBox(), nullptr);
}

TEST_F(LogViewer, UnwritableFileShowsTheErrorBoxWhoseClickClosesAll)
{
    log.addLine("one");
    StringsViewer* viewer = show();
    SharedPointer<CView> watch(viewer);
    // The parent folder does not exist, so writing fails and the one-line error box appears with
    // the focus.
    answerWith((folder / "no-such-folder" / "log.txt").string());
    click(viewer->getBackgroundView()->getSaveRect());
    cCustomDialogue* error = viewer->getErrorBox();
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error->getTitle(), "Error");
    ASSERT_EQ(error->getNumLines(), 1);
    EXPECT_EQ(error->getLines()[0], "Could not save to selected file name");
    EXPECT_EQ(frame->getFocusView(), error);
    snapshot("log_viewer_error");

    // The box is in front: a click on the Save box below must not run another save.
    asked.clear();
    // The click lands on the error box in front, which closes the viewer along with it; the
    // selector is not asked again.
    click(viewer->getBackgroundView()->getSaveRect());
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(frame->getModalView(), nullptr);
    // Only watch's reference is left, so the frame has released the viewer.
    EXPECT_EQ(watch->getNbReference(), 1);
}

TEST_F(LogViewer, OkClosesOtherClicksAreKept)
{
    log.addLine("one");
    StringsViewer* viewer = show();
    // A click outside the box and a click on a row both leave the viewer open; the row click
    // selects row 0.
    click(5, 5);
    click(viewer->getBackgroundView()->getListRect().left + 3,
          viewer->getBackgroundView()->getListRect().top + 3); // selects the first row
    EXPECT_EQ(viewer->getBrowser()->getSelectedRow(), 0);
    EXPECT_EQ(frame->getModalView(), viewer);
    click(viewer->getBackgroundView()->getOkRect());
    EXPECT_EQ(frame->getModalView(), nullptr);
}

} // namespace
