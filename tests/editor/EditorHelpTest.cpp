// The help box: the text of the view under the mouse, updated from the idle pulse at most every
// 99 ms of the kit clock, frozen while a button is held or a dialog is open.
#include "CKickTwiceZoom.h"
#include "CMultiSwitch.h"
#include "CToolTip.h"
#include "EditorTestSupport.h"
#include "ToolBar.h"

#include <array>

using namespace VSTGUI;
using namespace EditorTest;

namespace
{
using Lines = std::array<std::string, 5>;

// The hint shown wherever no view has text of its own: here the value label, the panel background,
// the keyboard and a hidden advanced control. The empty fifth string is part of the expected box.
const Lines kGeneral{"Use Shift + Click", "to fine tune.", "Use Ctrl + Click ", "to set the default value. ",
                     ""};

class EditorHelp : public EditorFixture
{
  protected:
    // The clock moves 200 ms before the first idle, so that idle is already past the hover
    // interval and fills the box before any test reads it.
    void SetUp() override
    {
        EditorFixture::SetUp();
        openEditor();
        clock.advance(200);
        idle(); // the first update
    }
    // Collects all five tooltip lines in order, so one comparison with an array checks the whole
    // box, empty lines included.
    Lines shown() const
    {
        Lines lines;
        for (int i = 0; i < 5; ++i)
            lines[static_cast<size_t>(i)] = editor->getToolTip()->getLine(i);
        return lines;
    }
    /** Moves the mouse and lets one full hover interval pass. */
    void hover(const CPoint& where)
    {
        move(where.x, where.y);
        // Exactly one interval passes, so the idle that follows is the first one allowed to update
        // the box for the new position.
        clock.advance(myEditor::kHoverInterval);
        idle();
    }
    // Uses the rectangle the editor computed for the tag, so the hover point follows the layout at
    // whatever zoom is open.
    CPoint centre(int tag) const { return editor->getControlRect(tag).getCenter(); }
};
} // namespace

TEST_F(EditorHelp, ShowsTheTextOfTheViewUnderTheMouse)
{
    // Each case holds a name for the failure message, a point to hover and the five lines
    // expected. The cases run in order on one editor, so each hover starts from where the previous
    // one left the mouse.
    const struct
    {
        const char* what;
        CPoint where;
        Lines lines;
    } cases[] = {
        {"knob 5", centre(5), {"Bank1 emphasis", "of the selected", "harmonics.", " ", " "}},
        {"CC switch", centre(31), {" ", " ", " ", " ", " "}},
        {"reverb menu", centre(45), {"Reverb presets.", "space off = No Reverb.", " ", " ", ""}},
        {"advanced switch",
         centre(58),
         {"Show or hide the MIDI", "and the more advanced", "controls.", "", ""}},
        {"zoom control",
         editor->getToolBar().getZoomControl()->getViewSize().getCenter(),
         {"Changes the size of GUI.", "Some DAWs may ", "need you to close", "and reopen the GUI",
          "after that. "}},
        {"main menu",
         editor->getToolBar().getMainMenu()->getViewSize().getCenter(),
         {"Find here various options:", "-web site www.ombrelune.com", "-About box, HTML help",
          "-open the preset folder", "-update the GUI files..."}},
        {"value label", centre(48), kGeneral},
        {"panel background", CPoint(420, 70), kGeneral},
        {"keyboard", centre(62), kGeneral},
    };
    for (const auto& c : cases)
    {
        // hover() waits one full interval after each move, so the box always updates before it is
        // read.
        hover(c.where);
        EXPECT_EQ(shown(), c.lines) << c.what;
    }
}

TEST_F(EditorHelp, UpdatesAtMostEvery99Milliseconds)
{
    hover(centre(9));
    EXPECT_EQ(shown()[0], "SoundBox Resonance.");
    // Moving alone changes nothing until an idle comes at least one hover interval after the last
    // update.
    move(centre(15).x, centre(15).y);
    // One millisecond short of the interval, the idle keeps knob 9's text. The next millisecond
    // completes the interval, and knob 15's text shows.
    clock.advance(myEditor::kHoverInterval - 1);
    idle();
    EXPECT_EQ(shown()[0], "SoundBox Resonance.");
    clock.advance(1);
    idle();
    EXPECT_EQ(shown()[0], "Overall noise.");
}

TEST_F(EditorHelp, KeepsItsTextWhileDraggingOrUnderADialog)
{
    hover(centre(5));
    const CPoint c = centre(5);
    press(c.x, c.y);
    // The drag ends over the panel background, whose hint is kGeneral. The box must still show
    // knob 5's text because the button is held down.
    drag(420, 70); // off the knob, button still held
    clock.advance(myEditor::kHoverInterval);
    idle();
    EXPECT_EQ(shown()[0], "Bank1 emphasis");
    release(420, 70);

    static const char kText[] = "notice";
    editor->displayStaticMessage(kText);
    hover(centre(0)); // the notice opens in this idle, before the box is updated
    // The box as it stood when the notice opened. Hovering knob 9 afterwards must leave it
    // unchanged while the dialog stays open.
    const Lines underNotice = shown();
    hover(centre(9));
    EXPECT_EQ(shown(), underNotice);
}

TEST_F(EditorHelp, HiddenAdvancedControlsGiveTheGeneralHint)
{
    // A value of 0 passed through valueChanged hides the advanced controls, 44 among them.
    // Hovering where 44 stands then finds no hint of its own and shows kGeneral.
    editor->getAdvancedViewSwitch()->setValue(0.f);
    editor->getAdvancedViewSwitch()->valueChanged();
    hover(centre(44));
    EXPECT_EQ(shown(), kGeneral);
}
