#include "tests/bindings/start_window_scenarios.h"

#include <gtest/gtest.h>

#include "ui/lesson/start_window_layout.h"

namespace ombrivote::testing::bindings {

using namespace start_window;
using Key = StartWindowDriver::Key;
using Outcome = StartAttempt::Outcome;

StartWindowParts StartWindowDriver::Parts(std::vector<TodaysLesson> today)
{
    tried.clear();
    return {.lastRoster = Path("r", "7b.csv"), .today = std::move(today), .start = [this](const LessonChoice& choice) {
                tried.push_back(choice);
                const Outcome outcome = answers.empty() ? Outcome::Started : answers.front();
                if (!answers.empty())
                    answers.erase(answers.begin());
                return StartAttempt{outcome, {"No Ombrivote receiver (base) found", "Connect it."}};
            }};
}

namespace {

// Typed into the class name's box, Tab to the roster, Browse, the question
// file, Questions… and the anonymous box, Space ticks it, Alt+S starts: the window is done with it.
void ANewLessonFromTheKeyboardAlone(StartWindowDriver& d)
{
    d.Make({});
    ASSERT_NO_FATAL_FAILURE(d.Show());
    ASSERT_TRUE(d.HasFocus(txtClass));
    // Empty, though it has an accessible name ("Class name").
    EXPECT_EQ(d.View().Text(txtClass), "");
    EXPECT_EQ(d.View().Text(txtRoster), d.Path("r", "7b.csv"));
    EXPECT_EQ(d.AccessibleName(lstToday), "Lessons of today");
    d.Type("7b Physics");
    for (const std::string_view next : {txtRoster, btnBrowse, txtQuestions, btnQuestions, chkAnonymous}) {
        d.Press(Key::Tab);
        ASSERT_TRUE(d.HasFocus(next)) << "Tab did not go on to " << next;
    }
    d.Press(Key::Space);
    EXPECT_TRUE(d.View().Checked(chkAnonymous));
    EXPECT_TRUE(d.tried.empty());
    ASSERT_NO_FATAL_FAILURE(d.Alt('s', 1));

    ASSERT_EQ(d.tried.size(), 1u);
    EXPECT_EQ(d.tried[0],
              (LessonChoice{.className = "7b Physics", .rosterFile = d.Path("r", "7b.csv"), .anonymous = true}));
    EXPECT_TRUE(d.Behaviour().Finished());
    EXPECT_FALSE(d.WindowShown());
}

// No base: the message and the Retry and Demo buttons; Alt+D takes the
// demo's base, and Run returns with it.
void NoBaseThenTheDemoBaseAndRunReturnsWithIt(StartWindowDriver& d)
{
    d.Make({});
    d.answers = {Outcome::NoBase};
    bool limitReached = false;
    const std::optional<LessonChoice> started = d.RunPressing("sd", limitReached);
    ASSERT_FALSE(limitReached) << "the start window's loop went on after the demo base was chosen";
    ASSERT_EQ(d.tried.size(), 2u);
    EXPECT_FALSE(d.tried[0].demo);
    ASSERT_TRUE(started);
    EXPECT_TRUE(started->demo);
    EXPECT_TRUE(d.ControlShown(btnRetry));
    EXPECT_TRUE(d.ControlShown(btnDemo));
    EXPECT_EQ(d.View().Text(lblNoBase), "No Ombrivote receiver (base) found. Connect it.");
}

// Tab round to today's lessons (class, roster, Browse, question file,
// Questions…, anonymous, Start, the list), Down to the second, Alt+G goes on
// with it.
void ALessonOfTodayChosenWithTheArrowKeys(StartWindowDriver& d)
{
    d.Make({{d.Path("l", "a.lesson"), "7b", 0, "10:15", 1}, {d.Path("l", "b.lesson"), "8a", 0, "09:00", 3}});
    ASSERT_NO_FATAL_FAILURE(d.Show());
    ASSERT_EQ(d.Rows(lstToday), 2);
    EXPECT_EQ(d.Row(lstToday, 1), "09:00  8a, 3 questions");
    for (int i = 0; i < 7; ++i)
        d.Press(Key::Tab);
    ASSERT_TRUE(d.HasFocus(lstToday));
    d.Press(Key::Down);
    EXPECT_EQ(d.View().SelectedRow(lstToday), 1);
    ASSERT_NO_FATAL_FAILURE(d.Alt('g', 1));
    ASSERT_EQ(d.tried.size(), 1u);
    EXPECT_EQ(d.tried[0], LessonChoice{.lessonFile = d.Path("l", "b.lesson")});
}

// A question file typed into its box (reached by Tab from the roster's
// Browse…) goes with the new lesson started by Alt+S.
void AQuestionFileTypedInItsBoxGoesWithTheNewLesson(StartWindowDriver& d)
{
    d.Make({});
    ASSERT_NO_FATAL_FAILURE(d.Show());
    EXPECT_EQ(d.View().Text(txtQuestions), "");
    for (int i = 0; i < 3; ++i)
        d.Press(Key::Tab);
    ASSERT_TRUE(d.HasFocus(txtQuestions));
    d.Type(d.Path("q", "light.gift"));
    ASSERT_NO_FATAL_FAILURE(d.Alt('s', 1));
    ASSERT_EQ(d.tried.size(), 1u);
    EXPECT_EQ(d.tried[0],
              (LessonChoice{.rosterFile = d.Path("r", "7b.csv"), .questionsFile = d.Path("q", "light.gift")}));
    EXPECT_TRUE(d.Behaviour().Finished());
}

// Asked again and again while it runs; the third time, stop (SIGTERM, the
// console's Ctrl-C): closed, nothing started.
void AStopRequestClosesItWithoutALesson(StartWindowDriver& d)
{
    d.Make({});
    int asked = 0;
    const std::optional<LessonChoice> started = d.Run([&] { return ++asked == 3 || asked > 100; });
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(started);
    EXPECT_FALSE(d.WindowShown());
    EXPECT_TRUE(d.tried.empty());
}

void EscapeCancelsInTheClassNamesBoxAndOutsideTheTextBoxes(StartWindowDriver& d)
{
    for (const bool inTheBox : {true, false}) {
        SCOPED_TRACE(inTheBox ? "in the class name's box" : "on Browse");
        d.Make({});
        ASSERT_NO_FATAL_FAILURE(d.Show());
        ASSERT_TRUE(d.HasFocus(txtClass));
        if (!inTheBox) {
            d.Press(Key::Tab);
            d.Press(Key::Tab);
            ASSERT_TRUE(d.HasFocus(btnBrowse));
        }
        d.Press(Key::Escape);
        EXPECT_TRUE(d.Behaviour().Finished());
        EXPECT_FALSE(d.Behaviour().Started());
        EXPECT_FALSE(d.WindowShown());
        EXPECT_TRUE(d.tried.empty());
    }
}

}  // namespace

const std::vector<Scenario<StartWindowDriver>>& StartWindowScenarios()
{
    static const std::vector<Scenario<StartWindowDriver>> list = {
        {"ANewLessonFromTheKeyboardAlone", &ANewLessonFromTheKeyboardAlone},
        {"NoBaseThenTheDemoBaseAndRunReturnsWithIt", &NoBaseThenTheDemoBaseAndRunReturnsWithIt},
        {"ALessonOfTodayChosenWithTheArrowKeys", &ALessonOfTodayChosenWithTheArrowKeys},
        {"AQuestionFileTypedInItsBoxGoesWithTheNewLesson", &AQuestionFileTypedInItsBoxGoesWithTheNewLesson},
        {"AStopRequestClosesItWithoutALesson", &AStopRequestClosesItWithoutALesson},
        {"EscapeCancelsInTheClassNamesBoxAndOutsideTheTextBoxes",
         &EscapeCancelsInTheClassNamesBoxAndOutsideTheTextBoxes},
    };
    return list;
}

const std::vector<ToolkitOnly>& StartWindowToolkitOnly()
{
    static const std::vector<ToolkitOnly> list = {
        {"Win32", "Win32StartWindow.TheFocusComesBackWhereItWasWhenTheWindowIsActivatedAgain",
         "a Win32 window forgets its focused control when another window is activated and the window puts it "
         "back itself; Qt keeps a window's focus widget on its own"},
    };
    return list;
}

}  // namespace ombrivote::testing::bindings
