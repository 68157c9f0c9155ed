/*
 * Drives the ID window through a toolkit's driver and judges it from both sides: by what the
 * simulated base received and by the window's own state. One scenario walks a single window
 * through polling, a shown vote and a cleared check box, so its blocks depend on their order; the
 * other compares real Tab stops with the chain computed from a layout. The lists at the end give
 * both to each toolkit's program and name the tests that one toolkit has alone.
 */
#include "tests/bindings/id_window_scenarios.h"

#include <gtest/gtest.h>

#include "tests/support/base_frames.h"
#include "tests/support/tab_order_layout.h"
#include "ui/framework/window_rules.h"

namespace ombrivote::testing::bindings {

using Key = IdWindowDriver::Key;

namespace {

// Enter (both keys) and Escape on the check box reach no handler: the LCD
// is not written, the box keeps its state and the window stays, while
// polling, while a vote is shown (where a click of the box would echo the
// vote again) and with the box cleared (where a click would write the idle
// prompt).
void EnterAndEscapeDoNothing(IdWindowDriver& d)
{
    ASSERT_NO_FATAL_FAILURE(d.Start());
    const auto pressEnterAndEscape = [&](bool ticked) {
        // Counted anew in each round, so lines written by the start or by the echo of the vote are
        // not held against the keys. A count also shows a line rewritten with the same text.
        const std::size_t lines = LcdLinesReceived(d.Receiver());
        for (const Key key : {Key::Return, Key::KeypadEnter, Key::Escape})
            d.PressOnTheCheckBox(key);
        EXPECT_EQ(LcdLinesReceived(d.Receiver()), lines) << "LCD lines written";
        // The tick alone would not be enough: if both Enter keys toggled the box, the second would
        // undo the first and only the line count could tell.
        EXPECT_EQ(d.Ticked(), ticked);
        EXPECT_TRUE(d.WindowShown());
        EXPECT_FALSE(d.Ended());
    };
    {
        SCOPED_TRACE("polling");
        pressEnterAndEscape(true);
    }
    // The base refuses a press while it is not polling, so this also confirms that the first round
    // of keys did not stop the polling.
    ASSERT_TRUE(d.Receiver().Press(0x12ABCD, 'c'));
    ASSERT_TRUE(d.DeliverUntil([&] { return d.Showing(); })) << "the vote was not shown";
    ASSERT_TRUE(d.DeliverUntil([&] { return d.Receiver().LcdLines()[1] == "ID = 12ABCD74   "; }))
        << "the vote was not echoed on the LCD";
    d.DeliverFor(200);  // the echo's last pause
    {
        SCOPED_TRACE("showing");
        pressEnterAndEscape(true);
        // Three keys at 500 ms each and the 200 ms before them put this check at least 1.7 seconds
        // into the hold, so a hold shortened below that fails here.
        EXPECT_TRUE(d.Showing());
    }
    {
        SCOPED_TRACE("cleared");
        // Going past the click handler keeps its own LCD writing out of the round that follows.
        d.ClearQuietly();
        pressEnterAndEscape(false);
    }
}

// Tab goes through the controls in the window's tab chain, on a window
// whose own order of controls is not its tab order.
void TabGoesThroughTheTabChain(IdWindowDriver& d)
{
    std::vector<std::string> chain;
    for (const ControlLayout* control : TabChain(TabOrderLayout))
        chain.emplace_back(control->name);
    // Two empty lists would compare equal, and the scenario would pass without having looked at a
    // single control.
    ASSERT_FALSE(chain.empty());
    EXPECT_EQ(d.TabStops(TabOrderLayout), chain);
}

}  // namespace

const std::vector<Scenario<IdWindowDriver>>& IdWindowScenarios()
{
    // The string, not the function, becomes the last part of the test's name, and nothing ties the
    // two together: rename both. It must be unique in the list and, as GoogleTest requires of
    // parameter names, hold only letters, digits and underscores.
    static const std::vector<Scenario<IdWindowDriver>> list = {
        {"EnterAndEscapeDoNothing", &EnterAndEscapeDoNothing},
        {"TabGoesThroughTheTabChain", &TabGoesThroughTheTabChain},
    };
    return list;
}

const std::vector<ToolkitOnly>& IdWindowToolkitOnly()
{
    // ListFaults compares the second string of an entry with "Suite.Name" exactly, and only in the
    // program of the entry's toolkit: a renamed Qt test fails the Qt run while the Win32 run stays
    // green. The part after the dot must not be a shared scenario's name either, so
    // "Form2.EnterAndEscapeDoNothing" would be reported. Test names quoted inside a reason are not
    // checked and have to be kept right by hand.
    static const std::vector<ToolkitOnly> list = {
        // Qt: the ID window alone on the simulated base, at Qt's level.
        {"Qt", "Form2.WithoutBaseShowsTheMessageAndEndsWithoutWriting",
         "the ID window alone, its timers and a second show checked on QMessageBox; Win32 checks the same box "
         "from the program's start (Win32WindowsTest.NoBaseMessageBox), where the timers are not reachable"},
        {"Qt", "Form2.LoadResetsStartsPollingAndWritesTheIdlePrompt",
         "the frames of the Load handler, read on the Qt form alone; Win32 sees the start only through the "
         "program (Win32WindowsTest.OneVoteShownThenClosed)"},
        {"Qt", "Form2.PollWithoutVoteShowsZeroAndPollsAgainAfterTheTick",
         "the Qt form's poll timer driven tick by tick; Win32's timers run on the program's message loop"},
        {"Qt", "Form2.ShowsTheLastOfThreeVotesHoldsItAndReturnsToPolling",
         "the Qt form's hold timer followed to its end; Win32 follows one vote through the program "
         "(Win32WindowsTest.OneVoteShownThenClosed)"},
        {"Qt", "Form2.PollWhoseCountDoesNotFitIsAPollWithoutVotes",
         "a malformed poll answer read by the Qt form alone"},
        {"Qt", "Form2.CheckBoxClearedAndTickedInBothStates", "the Qt check box's click handler called directly"},
        {"Qt", "Form2.ReleaseRunsTheTerminateHandlerAndUnloadsTheOtherWindows",
         "the Qt form's release, which Win32 has as the window's WM_DESTROY"},
        {"Qt", "Form2Layout.ControlsStandAtTheirPlacesWithTheirFonts",
         "Qt widgets' geometry and QFont; Win32 reads rectangles and LOGFONTs "
         "(Win32WindowsTest.ClientAreasAndControlsAsLaidOut)"},
        {"Qt", "Form2Layout.WindowIsFixedWithCloseButtonOnlyAndCentred",
         "Qt's window flags; Win32 reads window styles (Win32WindowsTest.WindowStylesCaptionsAndIcon)"},
        {"Qt", "Form2Layout.SelfSizingLabelIsMeasuredAgainWhenItsTextChanges",
         "QLabel's size hint; a Win32 static does not size itself"},
        {"Qt", "Form2Layout.FontsAreLoadedNotSubstituted", "Qt's font database and its substitutions"},
        {"Qt", "Form2Layout.IconIsThirtyTwoSquareInSixteenColours",
         "the QIcon made from the XPM; Win32 loads its icon from the resources"},
        {"Qt", "Form2Nesting.CheckBoxClearedDuringTheEchoOfAVote",
         "Qt's nested event loops inside the echo's pauses; Win32 pauses through its own pump"},
        {"Qt", "Form2Nesting.WindowClosedDuringTheEchoOfAVote", "Qt's nested event loops, as above"},
        {"Qt", "Form2Nesting.WindowClosedDuringAPoll", "Qt's nested event loops, as above"},
        {"Qt", "Form2Nesting.HoldRunsOutDuringTheEchoOfTheCheckBox", "Qt's nested event loops, as above"},
        // Win32: the program's windows read through the Win32 API.
        {"Win32", "Win32WindowsTest.ClientAreasAndControlsAsLaidOut",
         "client and control rectangles at the window's DPI, read with GetClientRect and MapWindowPoints"},
        {"Win32", "Win32WindowsTest.WindowStylesCaptionsAndIcon", "window styles and the icon from the resources"},
        {"Win32", "Win32WindowsTest.ControlsOfTheDesign", "the Win32 control classes and their styles"},
        {"Win32", "Win32WindowsTest.TextsAboveTheBitmapFacesLargestHeightTakeArial",
         "Wine's bitmap MS Sans Serif and GDI's choice of face"},
        {"Win32", "Win32WindowsTest.OneVoteShownThenClosed",
         "one vote through the Win32 program and its frame's close button (WM_SYSCOMMAND); Qt follows votes on "
         "the form (Form2.ShowsTheLastOfThreeVotesHoldsItAndReturnsToPolling)"},
        {"Win32", "Win32WindowsTest.TheIdWindowIsActiveAtStartAndTakesTheKeyboard",
         "the active window and the focus after the program's start, which a Win32 window sets itself"},
        {"Win32", "Win32WindowsTest.MessageBoxesAreModalToTheProgramsWindows",
         "MessageBoxW's owner and the windows it disables"},
        {"Win32", "Win32WindowsTest.StartupWindowStaysOnClose", "WM_CLOSE refused by the window procedure"},
        {"Win32", "Win32WindowsTest.NoBaseMessageBox",
         "the box from the program's start, read by a CBT hook; Qt checks it on the form "
         "(Form2.WithoutBaseShowsTheMessageAndEndsWithoutWriting)"},
    };
    return list;
}

}  // namespace ombrivote::testing::bindings
