// The start window of ombrivote-class on the fake window: a new lesson
// started from its fields and the remembered roster, the roster and the
// question file chosen through the file dialog, a question file refused and
// then another or none, one of today's lessons gone on with, no base
// (Retry, the demo's base), a lesson that cannot be opened, and the ways
// of cancelling.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "classroom/lesson_problem.h"
#include "tests/support/fake_window.h"
#include "ui/lesson/lesson_boxes.h"
#include "ui/lesson/lesson_problems.h"
#include "ui/lesson/start_window_behaviour.h"
#include "ui/lesson/start_window_layout.h"

namespace ombrivote {
namespace {

using namespace start_window;
using Outcome = StartAttempt::Outcome;

// The two parts come back joined in the window's own label: caption, a full stop and a space, then
// the text with its \r\n turned into \n. The line break is here so that the no-base test can check
// that conversion.
const MessageBoxText NoBase{"No Ombrivote receiver (base) found", "Connect it.\r\nSee the guide.",
                            MessageIcon::Information};

// The window with a start that answers from a queue of outcomes (Started
// when it runs out) and records each choice it was given.
struct StartRig {
    // Members are built in the order they are declared, so the view, the desktop and the fields
    // that the start callback uses exist before the window does, and outlive it on the way down.
    // Keep the window last.
    testing::FakeWindow view{StartWindowLayout()};
    testing::FakeDesktop desktop;
    // Holds refused and failed attempts as well as the successful one, so its size counts how
    // often a start was asked for.
    std::vector<LessonChoice> tried;
    // Taken from the front, one for each start. A test may assign a new list midway, which
    // replaces whatever was left.
    std::vector<Outcome> answers;
    MessageBoxText failure{"", "Cannot read it."};  // a Failed start's box
    StartWindowBehaviour window;

    // The defaults give a first run: no remembered roster or question file and no lesson of today.
    // The callback captures the rig's address, so a rig has to stay where it was built and must
    // not be copied or moved.
    explicit StartRig(std::string lastRoster = "", std::vector<TodaysLesson> today = {}, std::string lastQuestions = "")
        : window(view, desktop,
                 {.lastRoster = std::move(lastRoster),
                  .lastQuestions = std::move(lastQuestions),
                  .today = std::move(today),
                  .start = [this](const LessonChoice& c) {
                      // Recorded before the outcome is picked, so a choice that is turned down can
                      // still be examined.
                      tried.push_back(c);
                      // The front is copied out before it is erased below. With {NoBase, Failed}
                      // queued, the first start finds no base, the second fails, and a third finds
                      // the queue empty and succeeds.
                      const Outcome outcome = answers.empty() ? Outcome::Started : answers.front();
                      if (!answers.empty())
                          answers.erase(answers.begin());
                      // Each unsuccessful outcome brings its own message, and a successful start
                      // an empty one. The failure text is read at the time of the call, so a test
                      // can set it after building the rig.
                      return StartAttempt{outcome, outcome == Outcome::NoBase   ? NoBase
                                                   : outcome == Outcome::Failed ? failure
                                                                                : MessageBoxText{}};
                  }})
    {
        // Bound before it is shown, so that the view already has its behaviour when the window
        // appears.
        view.Bind(window);
        window.Show();
    }
};

TEST(StartWindow, StartsANewLessonFromItsFieldsWithTheRememberedRoster)
{
    StartRig r("/home/t/rosters/7b.csv");
    EXPECT_TRUE(r.view.Shown());
    EXPECT_EQ(r.view.Text(txtRoster), "/home/t/rosters/7b.csv");
    r.view.Type(txtClass, "7b Physics");
    ASSERT_TRUE(r.view.Click(chkAnonymous));
    ASSERT_TRUE(r.view.Click(btnStart));

    // Compared as a whole choice, with the question file, the lesson file and the demo flag left
    // at their defaults. A field that the window filled in by mistake would fail the comparison.
    const LessonChoice expected{.className = "7b Physics", .rosterFile = "/home/t/rosters/7b.csv", .anonymous = true};
    ASSERT_EQ(r.tried, std::vector<LessonChoice>{expected});
    EXPECT_TRUE(r.window.Finished());
    EXPECT_FALSE(r.view.Shown());
    // An ASSERT, because the next line dereferences the result and must not be reached when it is
    // empty.
    ASSERT_TRUE(r.window.Started());
    EXPECT_EQ(*r.window.Started(), expected);
}

TEST(StartWindow, BrowseFillsTheRosterFromTheFileDialogAndCancelKeepsIt)
{
    StartRig r("/home/t/rosters/7b.csv");
    // One answer for each dialog, in order: a chosen path, then nullopt for a dialog that was
    // cancelled. The second click must therefore leave 8a.csv from the first in the box.
    r.desktop.fileAnswers = {std::string("/home/t/rosters/8a.csv"), std::nullopt};
    ASSERT_TRUE(r.view.Click(btnBrowse));
    EXPECT_EQ(r.view.Text(txtRoster), "/home/t/rosters/8a.csv");
    ASSERT_TRUE(r.view.Click(btnBrowse));
    EXPECT_EQ(r.view.Text(txtRoster), "/home/t/rosters/8a.csv");

    ASSERT_EQ(r.desktop.FileDialogs().size(), 2u);
    // The first dialog opens in the folder of the roster that stood in the box at that moment:
    // /home/t/rosters/7b.csv gives /home/t/rosters.
    const FileDialog& asked = r.desktop.FileDialogs()[0];
    EXPECT_EQ(asked.purpose, FileDialog::Purpose::Open);
    EXPECT_EQ(asked.folder, "/home/t/rosters");
    ASSERT_FALSE(asked.filters.empty());
    EXPECT_EQ(asked.filters[0].patterns, (std::vector<std::string>{"*.csv", "*.txt"}));
    // Choosing a file is not a start: no attempt was made and the window is still open.
    EXPECT_TRUE(r.tried.empty());
    EXPECT_FALSE(r.window.Finished());
}

TEST(StartWindow, TheQuestionFileChosenGoesWithTheLessonAndARefusedOneIsSaidThenMendedOrCleared)
{
    // The question file is remembered separately from the roster, and lies in another folder so
    // that the two cannot be mistaken for each other below.
    StartRig r("/home/t/rosters/7b.csv", {}, "/home/t/q/light.gift");
    EXPECT_EQ(r.view.Text(txtQuestions), "/home/t/q/light.gift");
    r.desktop.fileAnswers = {std::string("/home/t/q/7b.xml")};
    ASSERT_TRUE(r.view.Click(btnQuestions));
    EXPECT_EQ(r.view.Text(txtQuestions), "/home/t/q/7b.xml");
    // Both boxes are filled through the same kind of dialog, so this checks that the answer landed
    // in the question box and left the roster alone.
    EXPECT_EQ(r.view.Text(txtRoster), "/home/t/rosters/7b.csv");
    ASSERT_EQ(r.desktop.FileDialogs().size(), 1u);
    const FileDialog& asked = r.desktop.FileDialogs()[0];
    EXPECT_EQ(asked.purpose, FileDialog::Purpose::Open);
    // Taken from the remembered light.gift, not from the roster's folder.
    EXPECT_EQ(asked.folder, "/home/t/q");
    ASSERT_EQ(asked.filters.size(), 2u);
    EXPECT_EQ(asked.filters[0].patterns, (std::vector<std::string>{"*.txt", "*.gift", "*.xml", "*.csv"}));
    EXPECT_EQ(asked.filters[1].patterns, std::vector<std::string>{"*"});

    // Refused: said in the teacher's words, the window stays with the file
    // still in its box.
    r.failure = LessonWarning(TeachersWords(
        {classroom::LessonProblem::What::QuestionsRefused, "/home/t/q/7b.xml", {}, "7b.xml: not a question file"}));
    // Two failures for the first two clicks on Start. The third click finds the queue empty and
    // starts the lesson.
    r.answers = {Outcome::Failed, Outcome::Failed};
    ASSERT_TRUE(r.view.Click(btnStart));
    ASSERT_EQ(r.tried.size(), 1u);
    // The class name was never typed, and an empty one does not keep the window from trying to
    // start.
    EXPECT_EQ(r.tried[0], (LessonChoice{.rosterFile = "/home/t/rosters/7b.csv", .questionsFile = "/home/t/q/7b.xml"}));
    ASSERT_EQ(r.desktop.Boxes().size(), 1u);
    // The box must name the file and say what to do next. Only these pieces are searched for, so
    // the rest of the wording can change without breaking the test.
    EXPECT_NE(r.desktop.Boxes()[0].text.find("/home/t/q/7b.xml"), std::string::npos) << r.desktop.Boxes()[0].text;
    EXPECT_NE(r.desktop.Boxes()[0].text.find("Choose another question file"), std::string::npos);
    EXPECT_FALSE(r.window.Finished());
    EXPECT_TRUE(r.view.Shown());
    EXPECT_EQ(r.view.Text(txtQuestions), "/home/t/q/7b.xml");

    // Another typed in its place, and then the box cleared: each goes as
    // it stands, the cleared box as a lesson without questions.
    r.view.Type(txtQuestions, "/home/t/q/other.gift");
    ASSERT_TRUE(r.view.Click(btnStart));
    r.view.Type(txtQuestions, "");
    ASSERT_TRUE(r.view.Click(btnStart));
    ASSERT_EQ(r.tried.size(), 3u);
    EXPECT_EQ(r.tried[1].questionsFile, "/home/t/q/other.gift");
    // A cleared box has to give the same choice as one that never held a file, so the remembered
    // light.gift must not come back.
    EXPECT_EQ(r.tried[2], LessonChoice{.rosterFile = "/home/t/rosters/7b.csv"});
    EXPECT_TRUE(r.window.Finished());
    ASSERT_TRUE(r.window.Started());
    EXPECT_EQ(r.window.Started()->questionsFile, "");
}

TEST(StartWindow, GoesOnWithTheChosenLessonOfToday)
{
    // The newer lesson comes first and the rows keep the order given. A row is made of the time,
    // the class and the number of questions, with the singular for one: "10:15  7b, 1 question".
    StartRig r("", {{"/l/2026-12-25_1015_7b.lesson", "7b", 0, "10:15", 1},
                    {"/l/2026-12-25_0900_8a.lesson", "8a", 0, "09:00", 3}});
    const testing::FakeWindow::Control& list = r.view.State(lstToday);
    EXPECT_EQ(list.rows, (std::vector<std::string>{"10:15  7b, 1 question", "09:00  8a, 3 questions"}));
    // The first row is selected from the outset, so the button to go on is enabled without a click
    // in the list.
    EXPECT_EQ(list.selectedRow, 0);
    EXPECT_TRUE(r.view.State(btnReopen).enabled);

    // Moves off the preselected row, so that a window which took the first lesson regardless would
    // be found out.
    r.view.Select(lstToday, 1);
    ASSERT_TRUE(r.view.Click(btnReopen));
    ASSERT_EQ(r.tried.size(), 1u);
    // A lesson gone on with is named by its file alone. The class 8a shown in the row is not
    // passed on as a class name.
    EXPECT_EQ(r.tried[0], LessonChoice{.lessonFile = "/l/2026-12-25_0900_8a.lesson"});
    EXPECT_TRUE(r.window.Finished());
}

TEST(StartWindow, WithoutLessonsOfTodayThereIsNothingToGoOnWith)
{
    StartRig r;
    EXPECT_TRUE(r.view.State(lstToday).rows.empty());
    EXPECT_FALSE(r.view.State(lstToday).enabled);
    // The click is refused, and the empty list of attempts below confirms that nothing was started
    // by it.
    EXPECT_FALSE(r.view.Click(btnReopen));
    EXPECT_EQ(r.view.Text(lblToday), "No lesson of today to go on with.");
    EXPECT_TRUE(r.tried.empty());
}

TEST(StartWindow, WithoutABaseSaysWhyAndOffersRetryAndTheDemoBase)
{
    StartRig r;
    EXPECT_FALSE(r.view.Visible(btnRetry));
    EXPECT_FALSE(r.view.Visible(btnDemo));
    r.view.Type(txtClass, "7b");
    // One for Start and one for the first Retry, after which the queue is empty.
    r.answers = {Outcome::NoBase, Outcome::NoBase};
    ASSERT_TRUE(r.view.Click(btnStart));
    EXPECT_FALSE(r.window.Finished());
    EXPECT_TRUE(r.view.Shown());
    for (std::string_view shown : {lblNoBase, btnRetry, btnDemo})
        EXPECT_TRUE(r.view.Visible(shown)) << shown;
    // Caption and text of the message stand in one label here, joined by ". " and with a plain \n
    // as line break.
    EXPECT_EQ(r.view.Text(lblNoBase), "No Ombrivote receiver (base) found. Connect it.\nSee the guide.");
    // A missing base is reported inside the window, unlike a failed start, which gets a message
    // box.
    EXPECT_TRUE(r.desktop.Boxes().empty());

    // Retry tries the same lesson again; the class name typed since is
    // not taken, the choice stays as it was.
    r.view.Type(txtClass, "7c");
    ASSERT_TRUE(r.view.Click(btnRetry));
    EXPECT_FALSE(r.window.Finished());
    // Still no base: the message says that it looked again, each time.
    EXPECT_EQ(r.view.Text(lblNoBase),
              "Looked again (try 2). No Ombrivote receiver (base) found. Connect it.\nSee the guide.");
    // Filled again because both answers are used up. With an empty queue this Retry would succeed
    // and the third message would never be seen.
    r.answers = {Outcome::NoBase};
    ASSERT_TRUE(r.view.Click(btnRetry));
    EXPECT_TRUE(r.view.Text(lblNoBase).starts_with("Looked again (try 3). ")) << r.view.Text(lblNoBase);
    ASSERT_TRUE(r.view.Click(btnDemo));
    // Start, two Retries and the demo button make four attempts. The last finds the queue empty
    // and so starts.
    ASSERT_EQ(r.tried.size(), 4u);
    EXPECT_EQ(r.tried[0], LessonChoice{.className = "7b"});
    EXPECT_EQ(r.tried[1], LessonChoice{.className = "7b"});
    // The demo takes the choice first tried and adds its flag, so the class is still 7b although
    // the box now says 7c.
    EXPECT_EQ(r.tried[3], (LessonChoice{.className = "7b", .demo = true}));
    EXPECT_TRUE(r.window.Finished());
    ASSERT_TRUE(r.window.Started());
    EXPECT_TRUE(r.window.Started()->demo);
}

TEST(StartWindow, ALessonThatCannotBeOpenedIsSaidInABoxAndTheWindowStays)
{
    StartRig r;
    r.view.Type(txtRoster, "/nowhere.csv");
    // The first answer is for Start, the second for Retry. The later click on Start has no answer
    // queued and succeeds.
    r.answers = {Outcome::NoBase, Outcome::Failed};
    ASSERT_TRUE(r.view.Click(btnStart));
    ASSERT_TRUE(r.view.Visible(btnRetry));
    // The base plugged in, the roster is what fails now: the no-base
    // message goes.
    ASSERT_TRUE(r.view.Click(btnRetry));
    EXPECT_FALSE(r.view.Visible(lblNoBase));
    EXPECT_FALSE(r.view.Visible(btnDemo));
    // One box after two attempts: the missing base added none, the failure did.
    ASSERT_EQ(r.desktop.Boxes().size(), 1u);
    EXPECT_EQ(r.desktop.Boxes()[0].text, "Cannot read it.");
    EXPECT_FALSE(r.window.Finished());
    EXPECT_TRUE(r.view.Shown());
    EXPECT_FALSE(r.view.Visible(btnRetry));
    // Mended, it starts.
    ASSERT_TRUE(r.view.Click(btnStart));
    EXPECT_TRUE(r.window.Finished());
    EXPECT_EQ(r.tried.size(), 3u);
}

TEST(StartWindow, CancelEscapeAndClosingEndWithoutALesson)
{
    // Each way returns whether the window took the input, which the loop asserts before it looks
    // at the result.
    const std::vector<std::pair<const char*, std::function<bool(testing::FakeWindow&)>>> ways = {
        {"Cancel", [](testing::FakeWindow& v) { return v.Click(btnCancel); }},
        {"Escape", [](testing::FakeWindow& v) { return v.Press({KeyPress::Named::Escape}); }},
        {"Escape in the class name's box", [](testing::FakeWindow& v) { return v.EscapeFrom(txtClass); }},
        {"close button", [](testing::FakeWindow& v) { return v.Close(CloseOrigin::WindowSystem); }},
    };
    for (const auto& [name, cancel] : ways) {
        SCOPED_TRACE(name);
        // A new rig for each way, since a window that has finished cannot be cancelled again. The
        // roster is filled in to show that cancelling does not start a lesson with it.
        StartRig r("/r.csv");
        EXPECT_FALSE(r.view.PressLetter('S'));  // letters are the text boxes'
        ASSERT_TRUE(cancel(r.view));
        EXPECT_TRUE(r.window.Finished());
        EXPECT_FALSE(r.window.Started());
        EXPECT_FALSE(r.view.Shown());
        EXPECT_TRUE(r.tried.empty());
    }
}

}  // namespace
}  // namespace ombrivote
