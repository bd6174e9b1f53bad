// Questions, notices and message boxes shown over the editor: their geometry at the design
// size, their answers by message id, self-closing by timer and closing from their own
// handlers; the about-box text; texts cut into fixed buffers.
#include "DialogTestSupport.h"

#include "FixedText.h"
#include "MyColours.h"
#include "VstSynthAboutBox.h"
#include "cCustomDialogue.h"
#include "cMessageDialogue.h"
#include "cTimedResponse.h"

#include "MacKit.h"
#include "Platform.h"
#include "PlatformMacTesting.h"
#include "TestSupport.h"

#include <cstring>
#include <unistd.h>

namespace
{

using namespace dialogtest;

::testing::AssertionResult rectNear(const CRect& got, const CRect& want)
{
    // A tolerance of 1e-9 absorbs rounding between products such as 5.3 * 33.6 computed in the
    // test and in the dialogue.
    const double e = 1e-9;
    if (std::abs(got.left - want.left) < e && std::abs(got.top - want.top) < e &&
        std::abs(got.right - want.right) < e && std::abs(got.bottom - want.bottom) < e)
        return ::testing::AssertionSuccess();
    // The failure message prints both rects in full, so a mismatch shows which edge moved.
    return ::testing::AssertionFailure()
           << "got (" << got.left << "," << got.top << ")-(" << got.right << "," << got.bottom << ") want ("
           << want.left << "," << want.top << ")-(" << want.right << "," << want.bottom << ")";
}

// --- questions and notices ---

class MessageDialogue : public DialogTest
{
  protected:
    /** A question (or a notice without answerMessage) inside a modal container, as the save
        dialog holds its questions. */
    cMessageDialogue* show(const char* answerMessage)
    {
        // A full-frame container is made modal, and the dialogue is added inside it rather than
        // set modal itself.
        host = new CViewContainer(CRect(0, 0, kWidth, kHeight));
        frame->setModalView(host);
        // Without an answer message no dependent is passed, which makes the dialogue a notice.
        auto* dialogue = new cMessageDialogue(CRect(0, 0, kWidth, kHeight), "Overwrite?", answerMessage,
                                              answerMessage ? &recorder : nullptr);
        host->addView(dialogue);
        snapshot(answerMessage ? "question" : "notice");
        return dialogue;
    }
    CViewContainer* host{nullptr};
    MessageRecorder recorder;
};

TEST_F(MessageDialogue, QuestionBoxesSitInTheDarkBox)
{
    cMessageDialogue* q = show("Answer");
    // Box (77.28, 88.608); unit (33.6, 22.72).
    EXPECT_TRUE(rectNear(q->getYesRect(), CRect(77.28 + 5.3 * 33.6, 88.608 + 6.3 * 22.72, 77.28 + 7.3 * 33.6,
                                                88.608 + 7.3 * 22.72)));
    CRect no = q->getYesRect();
    // offset moves the copy in place and returns it: No is Yes shifted 5 * 33.6 = 168 pixels
    // right, at 423.36 to 490.56.
    EXPECT_TRUE(rectNear(q->getNoRect(), no.offset(5 * 33.6, 0)));
}

TEST_F(MessageDialogue, AnswersReachTheDependentsByPointer)
{
    static const char* const kAnswer = "Answer"; // compared by pointer, not text
    struct Case
    {
        const char* what;
        bool yes;
        const char* expected;
        int answer;
    };
    // One pass clicks Yes and one clicks No, each with a fresh dialogue in a fresh host.
    for (const Case& c : {Case{"yes", true, kAnswer, 1}, Case{"no", false, cMessageDialogue::kAnswerNo, 0}})
    {
        SCOPED_TRACE(c.what);
        recorder.messages.clear();
        // Clears the host left by the previous case before show makes a new one modal.
        frame->setModalView(nullptr);
        cMessageDialogue* q = show(kAnswer);
        click(c.yes ? q->getYesRect() : q->getNoRect());
        ASSERT_EQ(recorder.messages.size(), 1u);
        // The yes message is the very pointer passed in as answerMessage, and the no message is
        // cMessageDialogue::kAnswerNo; equal text at another address would fail.
        EXPECT_EQ(recorder.messages[0], c.expected);
        // getAnswer reports 1 for Yes and 0 for No.
        EXPECT_EQ(q->getAnswer(), c.answer);
        EXPECT_FALSE(q->isVisible());
        // Answering hides the dialogue but leaves it in the host.
        EXPECT_TRUE(host->hasChild(q)); // stays a hidden child of its parent
    }
}

TEST_F(MessageDialogue, QuestionIgnoresClicksOutsideItsButtonsAndOtherButtons)
{
    cMessageDialogue* q = show("Answer");
    // A button of the dialog under the question must not see the click either.
    auto* under = new CTextButton(CRect(10, 10, 60, 30), nullptr, 5, "under");
    // under is inserted before q in the host, so q lies in front of it.
    host->addView(under, q);
    // (20, 20) is inside under, but q covers the whole host and takes the click without answering;
    // the right click on Yes is ignored as well.
    click(20, 20);
    click(q->getYesRect(), kRButton);
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_TRUE(q->isVisible());
    EXPECT_EQ(under->getValue(), 0.f);
}

TEST_F(MessageDialogue, NoticeClosesOnAnyLeftClick)
{
    cMessageDialogue* n = show(nullptr);
    // A notice has no Yes button, so its Yes rect is empty.
    EXPECT_TRUE(n->getYesRect().isEmpty());
    click(5, 5, kRButton);
    EXPECT_TRUE(n->isVisible());
    click(5, 5);
    EXPECT_FALSE(n->isVisible());
    // A notice closes with answer 0 and sends no message, since it has no dependent.
    EXPECT_EQ(n->getAnswer(), 0);
}

// --- self-closing notice ---

class TimedResponse : public DialogTest
{
  protected:
    cTimedResponse* show(const char* text)
    {
        auto* notice = new cTimedResponse(CRect(0, 0, kWidth, kHeight), text);
        EXPECT_TRUE(frame->setModalView(notice));
        frame->idle();
        return notice;
    }
};

TEST_F(TimedResponse, CountsDownTenStepsAndClosesItself)
{
    cTimedResponse* notice = show("Preset saved");
    // An extra reference keeps the notice alive after the frame lets go, so its count can be
    // checked.
    SharedPointer<CView> watch(notice);
    snapshot("timed_response");
    // Each of the first kSteps - 1 steps lowers the countdown by one while the notice stays modal.
    for (int step = 1; step < cTimedResponse::kSteps; ++step)
    {
        idleAfter(cTimedResponse::kStepMs);
        EXPECT_EQ(notice->getCountdown(), cTimedResponse::kSteps - step);
        EXPECT_EQ(frame->getModalView(), notice);
    }
    // One millisecond short of the last step the notice is still shown; the final millisecond
    // closes it.
    idleAfter(cTimedResponse::kStepMs - 1);
    EXPECT_EQ(frame->getModalView(), notice);
    idleAfter(1); // 5 s after it appeared
    EXPECT_EQ(frame->getModalView(), nullptr);
    // A count of 1 is only watch's own reference.
    EXPECT_EQ(watch->getNbReference(), 1); // released by the frame; only ours is left
    // Closing also stops the countdown timer.
    EXPECT_EQ(CVSTGUITimer::getNbRunningTimers(), 0u);
}

TEST_F(TimedResponse, LeftClickClosesAtOnceAndFreesTheNotice)
{
    show("Failed to save preset Foo");
    // A right click leaves the notice open.
    click(100, 100, kRButton);
    EXPECT_NE(frame->getModalView(), nullptr);
    click(100, 100); // the notice is released inside its own handler
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_EQ(CVSTGUITimer::getNbRunningTimers(), 0u);
    // Runs idle well past the countdown with the notice already gone, so any leftover step would
    // fire here.
    idleAfter(10000);
}

TEST_F(TimedResponse, LongTextIsCutAtACharacterBoundary)
{
    // 510 one-byte characters, then é at bytes 511-512 crosses the 511-byte limit, so the cut
    // falls before it and leaves 510 bytes.
    std::string text(510, 'a');
    text += "\xC3\xA9\xC3\xA9"; // two-byte characters across the 511-byte limit
    auto notice = owned(new cTimedResponse(CRect(0, 0, 10, 10), text.c_str()));
    EXPECT_EQ(std::strlen(notice->getText()), 510u);
}

// --- message box ---

class CustomDialogue : public DialogTest
{
  protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // A per-process temporary folder stands in for the bundle's resources and is removed in
        // TearDown.
        resources = std::filesystem::temp_directory_path() / ("tavo-about-" + std::to_string(::getpid()));
        std::filesystem::create_directories(resources);
        MacKit::setBundleResourcePathOverride(resources.string());
        // Called again in TearDown, so no folder state carries from one test to the next.
        Platform::MacTesting::resetFolders();
        // The opener records each target and reports success, so no real program is launched.
        MacKit::setOpener(
            [this](MacKit::OpenKind, const std::string& target)
            {
                opened.push_back(target);
                return true;
            });
    }
    void TearDown() override
    {
        MacKit::setOpener(nullptr);
        MacKit::setBundleResourcePathOverride("");
        Platform::MacTesting::resetFolders();
        std::filesystem::remove_all(resources);
        DialogTest::TearDown();
    }
    cCustomDialogue* show(const char* const* lines, int count, const char* help)
    {
        auto* box = new cCustomDialogue(CRect(0, 0, kWidth, kHeight), "Credits", lines, count, help);
        EXPECT_TRUE(frame->setModalView(box));
        frame->setFocusView(box);
        return box;
    }
    std::vector<std::string> opened;
    std::filesystem::path resources;
};

TEST_F(CustomDialogue, AboutBoxLinkOpensHelpAndKeepsTheBox)
{
    VstSynthAboutBox about;
    cCustomDialogue* box = show(about.getLines(), about.numLines(), about.infoFileName());
    // The help path is the resource folder joined with the about box's info file name.
    EXPECT_EQ(box->getHelpPath(), resources.string() + "/Tavo Help/Tavo_Help.html");
    snapshot("about_box");

    const CRect link = box->getLinkRect();
    // The link is one unit (22.72) tall: from 568 - 181.76 = 386.24 to 568 - 159.04 = 408.96,
    // centred on 420, half the width.
    EXPECT_DOUBLE_EQ(link.top, 568 - 8 * 22.72);
    EXPECT_DOUBLE_EQ(link.bottom, 568 - 7 * 22.72);
    EXPECT_NEAR(link.getCenter().x, 420, 1e-9);
    // Measures kLinkText in the font and size the test expects the box to use; the link is that
    // width plus 0.184 * 840 = 154.56 pixels.
    auto measure = owned(COffscreenContext::create(nullptr, 10, 10));
    measure->setFont(kNormalFontVeryBig, 14);
    const CCoord textWidth = measure->getStringWidth(cCustomDialogue::kLinkText);
    EXPECT_GT(textWidth, 100);
    EXPECT_NEAR(link.getWidth(), textWidth + 0.184 * 840, 1e-9);

    // Only the left button opens the help page, once, and the box stays modal afterwards.
    click(link, kRButton);
    EXPECT_TRUE(opened.empty());
    click(link);
    EXPECT_EQ(opened, std::vector<std::string>{box->getHelpPath()});
    EXPECT_EQ(frame->getModalView(), box);
    // "OK" lies at (386.4, 456.672)-(453.6, 479.392); a click there closes the box.
    click(420, 470);
    // Closing through OK clears both the modal view and the focus.
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_EQ(frame->getFocusView(), nullptr);
}

// Without xdg-open the link says, in its own box, what to install; the box stays open.
TEST_F(CustomDialogue, AHelpLinkThatCannotOpenSaysWhatToInstall)
{
    VstSynthAboutBox about;
    cCustomDialogue* box = show(about.getLines(), about.numLines(), about.infoFileName());
    snapshot("about_box"); // drawn: the link has its place
    const CRect link = box->getLinkRect();
    // No problem is reported before the link is clicked.
    EXPECT_EQ(box->getLinkProblem(), "");

    // With no programs found and the opener removed, opening the help page fails and the reason is
    // stored in the box.
    PlatformTest::StandInPrograms none; // no xdg-open
    MacKit::setOpener(nullptr);
    click(link);
    EXPECT_EQ(box->getLinkProblem(), "xdg-open was not found: please install xdg-utils.");
    EXPECT_EQ(frame->getModalView(), box);
    snapshot("about_box_without_xdg_open");

    // An opener that reports failure gives the generic message, and one that succeeds clears the
    // message again.
    MacKit::setOpener([](MacKit::OpenKind, const std::string&) { return false; });
    click(link);
    EXPECT_EQ(box->getLinkProblem(), "The help page could not be opened.");
    MacKit::setOpener([](MacKit::OpenKind, const std::string&) { return true; });
    click(link);
    EXPECT_EQ(box->getLinkProblem(), "");
}

TEST_F(CustomDialogue, WithoutLinkEveryLeftClickCloses)
{
    // With no lines and no help file there is no link, so any left click closes the box and
    // nothing is opened.
    show(nullptr, 0, nullptr);
    snapshot("custom_dialogue_no_lines");
    auto* box = static_cast<cCustomDialogue*>(frame->getModalView());
    EXPECT_TRUE(box->getLinkRect().isEmpty());
    click(420, 400);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(frame->getModalView(), nullptr);
}

TEST_F(CustomDialogue, LinesAreOwnCopiesCutTo1023Bytes)
{
    // The 2000-byte line must be cut to 1023 bytes, and the null entry must become an empty line.
    std::string longLine(2000, 'x');
    std::string first = "first";
    const char* lines[] = {first.c_str(), longLine.c_str(), nullptr};
    auto box = owned(new cCustomDialogue(CRect(0, 0, kWidth, kHeight), "Warning!", lines, 3, nullptr));
    // Changing the source after construction must not reach the box, which proves it keeps its own
    // copies.
    first[0] = 'F';
    ASSERT_EQ(box->getNumLines(), 3);
    EXPECT_EQ(box->getLines()[0], "first");
    EXPECT_EQ(box->getLines()[1], std::string(1023, 'x'));
    EXPECT_EQ(box->getLines()[2], "");

    auto copy = owned(static_cast<cCustomDialogue*>(box->newCopy()));
    // Releasing the original while the copy is still read shows the copy shares no line storage
    // with it.
    box = nullptr; // the copy owns its own lines
    EXPECT_EQ(copy->getLines()[0], "first");
    EXPECT_STREQ(copy->getTitle(), "Warning!");
    EXPECT_EQ(copy->getViewSize(), CRect(0, 0, kWidth, kHeight));
}

TEST(AboutBox, NameVersionAndHelpPage)
{
    VstSynthAboutBox about;
    // Eight lines: the name, the version and six non-empty text lines.
    ASSERT_EQ(about.numLines(), 8);
    EXPECT_STREQ(about.getLines()[0], "Tavo LX");
    EXPECT_STREQ(about.getLines()[1], "Version 1.0.0");
    for (int i = 2; i < 8; ++i)
        EXPECT_GT(std::strlen(about.getLines()[i]), 0u);
    EXPECT_STREQ(about.infoFileName(), "Tavo Help/Tavo_Help.html");
}

// --- fixed buffers ---

TEST(FixedTextCopy, CutsWholeCharactersAndAlwaysTerminates)
{
    // size is the whole buffer including the terminator, so at most size - 1 bytes are kept, and
    // only whole UTF-8 sequences.
    struct Case
    {
        const char* src;
        size_t size;
        const char* want;
    };
    const Case cases[] = {
        {"abc", 8, "abc"},
        {"abcdef", 4, "abc"},
        {"ab\xC3\xA9", 4, "ab"},               // é would end past the limit
        {"a\xE2\x82\xAC", 5, "a\xE2\x82\xAC"}, // € fits exactly
        {"a\xE2\x82\xAC", 4, "a"},
        {nullptr, 4, ""},
    };
    for (const Case& c : cases)
    {
        char buffer[8];
        // Filling with '#' first makes a missing terminator show up in the string comparison.
        std::memset(buffer, '#', sizeof buffer);
        FixedText::copy(buffer, c.size, c.src);
        EXPECT_STREQ(buffer, c.want);
    }
    // A cut at 3 bytes keeps the first é (bytes 0-1); the second would end at byte 4.
    EXPECT_EQ(FixedText::cut("\xC3\xA9\xC3\xA9", 3), "\xC3\xA9");
}

} // namespace
