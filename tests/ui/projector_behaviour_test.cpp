// The projector view on the fake window, beside the teacher's window on the
// lesson engine and the simulated base: it shows the question's number and
// the count as the teacher's window does, the chart only while the teacher
// shows the results, and no names; F11 and Esc show and leave it, and the
// other keys pressed in it run the lesson.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/lesson/lesson_rig.h"
#include "tests/lesson/sim_lesson.h"
#include "tests/support/fake_window.h"
#include "tests/support/sim_rig.h"
#include "ui/framework/window_rules.h"
#include "ui/lesson/lesson_window_behaviour.h"
#include "ui/lesson/lesson_window_layout.h"
#include "ui/lesson/projector_behaviour.h"
#include "ui/lesson/projector_layout.h"

namespace ombrivote {
namespace {

using lesson::LessonEngine;

// Two fake windows joined as in a lesson: engine events reach the teacher's behaviour through the
// first lambda, AttachProjector lets the teacher's window show, hide and feed the projector view,
// and keys pressed in the view go back to the teacher's KeyPressed through the second. The order
// of the members matters: teacher is built from the engine, its window, the desktop and the clock,
// so it stands after them, and the event lambda uses teacher, so no event may come before it is
// built. Both lambdas hold this, so a rig must stay where it was built.
struct ProjectorRig {
    lesson::SimLesson lesson{lesson::ClassLesson(),
                             [this](const lesson::EngineEvent& event) { teacher->OnEngineEvent(event); }};
    testing::FakeWindow teacherView{LessonWindowLayout()};
    testing::FakeWindow view{ProjectorLayout()};
    testing::FakeDesktop desktop;
    std::unique_ptr<LessonWindowBehaviour> teacher =
        std::make_unique<LessonWindowBehaviour>(*lesson.engine, teacherView, desktop, lesson.Clock());
    ProjectorBehaviour projector{view, [this](const KeyPress& key) { return teacher->KeyPressed(key); }};

    // Each window is bound to its behaviour before any test calls Start, so that the presses,
    // clicks and timers a test sends through the windows have a receiver.
    ProjectorRig()
    {
        teacherView.Bind(*teacher);
        view.Bind(projector);
        teacher->AttachProjector(projector);
    }
};

// Turns the word of a step into a key press with repeat left at its default; the "held" step sets
// it afterwards. Names are matched exactly, and whatever is left must be a single letter.
KeyPress KeyNamed(const std::string& key)
{
    if (key == "Space")
        return {KeyPress::Named::Space};
    if (key == "Esc")
        return {KeyPress::Named::Escape};
    if (key == "F11")
        return {KeyPress::Named::F11};
    if (key == "Right")
        return {KeyPress::Named::Right};
    // A longer unknown word is reported here, and its first letter is still sent, so the step that
    // follows may fail as well. EXPECT is used because a fatal assertion cannot return from a
    // function that has a value to give back.
    EXPECT_EQ(key.size(), 1u) << "unknown key " << key;
    return {KeyPress::Named::Letter, key.empty() ? '\0' : key[0]};
}

// Steps: "KEY" pressed in the teacher's window, "on projector KEY" pressed in
// the projector view, "held KEY" a repeat in the teacher's window, "press
// HEXID letter", "poll N"; checks: "projector shown|hidden", "CONTROL=text"
// "CONTROL shown|hidden|enabled|disabled" of the projector view, "chart A B
// C D E F" (its counts), "marked KEY|- [revealed]" (the key its chart marks),
// and after every step, that the view names no pupil outside registration's
// grid.
void RunSteps(ProjectorRig& r, const std::vector<std::string>& steps)
{
    using namespace projector;
    for (const std::string& step : steps) {
        SCOPED_TRACE(step);
        // A text check is recognised by its '=' before any word is looked at, as the expected text
        // may hold words that mean something else in a step.
        const std::size_t equals = step.find('=');
        std::istringstream words(step);
        std::string first, second, third;
        // Words a step does not have stay empty, and the branches below rely on it: "marked -"
        // leaves third empty, which then stands for not revealed.
        words >> first >> second >> third;
        if (equals != std::string::npos) {
            // Split at the first '=', so the expected text keeps its spaces and may hold further
            // '=' signs: "lblCount=0 of 2 answered" compares lblCount with "0 of 2 answered".
            EXPECT_EQ(r.view.Text(step.substr(0, equals)), step.substr(equals + 1));
        } else if (first == "projector") {
            // The window and the behaviour each know whether the view is shown, and the two must
            // agree. This branch stands before the one for controls, which would take "projector"
            // for a control's name.
            EXPECT_EQ(r.view.Shown(), second == "shown");
            EXPECT_EQ(r.projector.Shown(), second == "shown");
        } else if (second == "shown" || second == "hidden") {
            EXPECT_EQ(r.view.Visible(first), second == "shown");
        } else if (second == "enabled" || second == "disabled") {
            EXPECT_EQ(r.view.State(first).enabled, second == "enabled");
        } else if (first == "marked") {
            // The key as the projector's chart marks it, and whether revealed.
            const chart::ChartCounts& shown = r.view.State(chtAnswers).chart;
            // The chart holds the key as a mask of answers, so "BD" is parsed and compared as one
            // number, and "-" is the empty mask 0. Parse's result is used directly, so a step must
            // give a key it accepts.
            EXPECT_EQ(shown.correct, second == "-" ? 0 : lesson::AnswerKey::Parse(second)->Mask());
            EXPECT_EQ(shown.revealed, third == "revealed");
        } else if (first == "on") {
            EXPECT_TRUE(r.view.Press(KeyNamed(third)));
        } else if (first == "held") {
            // The same key as an ordinary press but marked as a repeat, as a key held down sends.
            // The window must still take it, so that it does not go on to the toolkit.
            KeyPress key = KeyNamed(second);
            key.repeat = true;
            EXPECT_TRUE(r.teacherView.Press(key));
        } else if (first == "press") {
            // The remote's ID is read as hexadecimal. The press waits in the simulated base, and
            // the windows learn of it at a later "poll" step, so a count checked before that poll
            // is still the old one.
            EXPECT_TRUE(r.lesson.rig.base.Press(static_cast<std::uint32_t>(std::stoul(second, nullptr, 16)), third[0]));
        } else if (first == "poll") {
            for (int i = 0; i < std::stoi(second); ++i) {
                // The simulated time moves on by one interval before the timer is fired by hand,
                // since the fake window's timer does not run by itself. A timer that does not fire
                // ends this call of RunSteps at once.
                r.lesson.rig.time.RunFor(LessonEngine::PollIntervalMs);
                ASSERT_TRUE(r.teacherView.Fire(lesson_window::tmrPoll));
            }
        } else if (first == "chart") {
            // The first two counts were already read as words; the loop takes the others from the
            // same stream. In "chart 1 0 1 0 0 0", second is "1", third is "0", and the loop reads
            // 1 0 0 0 for C to F.
            std::array<int, chart::Answers> wanted{std::stoi(second), std::stoi(third)};
            for (int k = 2; k < chart::Answers; ++k)
                words >> wanted[k];
            EXPECT_EQ(r.view.State(chtAnswers).chart.votes, wanted);
        } else {
            // Whatever no branch above knows is a key for the teacher's window, and that window
            // must act on it. A misspelt check ends up here too and is reported by KeyNamed if it
            // is longer than one letter.
            EXPECT_TRUE(r.teacherView.Press(KeyNamed(first)));
        }
        // The texts are read whether or not their controls are visible, so a name may not wait in
        // a hidden one either. The seats are left out, because registration writes the names
        // there.
        for (std::string_view control : {lblQuestion, lblCount, lblHidden}) {
            EXPECT_EQ(r.view.Text(control).find("Ann"), std::string::npos) << control;
            EXPECT_EQ(r.view.Text(control).find("Bob"), std::string::npos) << control;
        }
    }
}

// Runs each case as a script on a rig of its own, mixing keys, presses and polls with checks on
// what the view then shows. Since every step is followed by the check for names, a case need not
// ask for it.
TEST(ProjectorView, FollowsTheTeachersWindow)
{
    // In the case with a key set, the votes are b and c: with B revealed, 1 of 2 is right, 50 %.
    // Adding D while it is revealed changes the mark to BD but not the share, as nobody chose D.
    // Hidden again by V, the count falls back to "2 of 2 answered"; revealed once more, R must
    // clear the mark, the votes and the chart together.
    const struct {
        const char* what;
        std::vector<std::string> steps;
    } cases[] = {
        {"a question run with the view shown: the count at each poll, the chart only while the results are shown",
         {"projector hidden", "F11", "projector shown", "lblQuestion=Question 1", "lblCount=0 of 2 answered",
          "chtAnswers hidden", "lblHidden shown", "lblHidden=Waiting for the question to open", "Space",
          "lblHidden=Voting is open: the results are shown later", "press 12ABCD a", "poll 1",
          "lblCount=1 of 2 answered", "chart 1 0 0 0 0 0", "chtAnswers hidden",
          // Shown while open, the chart is the teacher's alone.
          "S", "chtAnswers hidden", "lblHidden=Voting is open: the results are shown later", "S", "chtAnswers hidden",
          "press 0A1B2C c", "poll 2", "lblCount=2 of 2 answered", "Space", "chtAnswers shown", "chart 1 0 1 0 0 0", "S",
          "chtAnswers hidden", "lblHidden=Voting is closed", "N", "lblQuestion=Question 2", "lblCount=0 of 2 answered",
          "chart 0 0 0 0 0 0", "lblHidden=Waiting for the question to open"}},
        {"F11 and Esc leave it, from either window; Esc with the view hidden is the toolkit's",
         {"F11", "projector shown", "Esc", "projector hidden", "F11", "on projector Esc", "projector hidden", "F11",
          "on projector F11", "projector hidden", "F11", "F11", "projector hidden", "click btnProjector",
          "projector shown", "click btnProjector", "projector hidden"}},
        {"the keys pressed in the view run the lesson, and it follows them",
         {"F11", "on projector Space", "lblHidden=Voting is open: the results are shown later", "press 0A1B2C b",
          "poll 1", "on projector Space", "chtAnswers shown", "chart 0 1 0 0 0 0", "on projector S",
          "chtAnswers hidden", "on projector Right", "lblQuestion=Question 2", "projector shown"}},
        {"a held F11 toggles once", {"F11", "held F11", "held F11", "projector shown"}},
        {"hidden, it is kept up to date, so that it is right once shown",
         {"Space", "press 12ABCD d", "poll 1", "Space", "projector hidden", "lblCount=1 of 2 answered",
          "chtAnswers shown", "chart 0 0 0 1 0 0", "F11", "projector shown"}},
        {"a key set before the open is the class's only once the teacher reveals it; V hides it again",
         {"F11",
          "B",
          "Space",
          "press 12ABCD b",
          "press 0A1B2C c",
          "poll 1",
          "Space",
          "chtAnswers shown",
          "marked -",
          "lblCount=2 of 2 answered",
          "V",
          "marked B revealed",
          "lblCount=Correct: B \u00b7 1 of 2 (50 %)",
          "D",
          "marked BD revealed",
          "lblCount=Correct: B, D \u00b7 1 of 2 (50 %)",
          "V",
          "marked -",
          "lblCount=2 of 2 answered",
          "V",
          "R",
          "marked -",
          "lblCount=0 of 2 answered",
          "chtAnswers hidden"}},
        {"registration: the prompt and the class as a grid, each pupil lit once the remote is pressed",
         {"F11",
          "G",
          "lblQuestion=Press any button on your remote",
          "lblCount=0 of 2 registered",
          "chtAnswers hidden",
          "lblHidden hidden",
          "lblSeat1=Ann",
          "lblSeat1 shown",
          "lblSeat1 disabled",
          "lblSeat2=Bob",
          "lblSeat2 disabled",
          "lblSeat3 hidden",
          "press 0A1B2C a",
          "poll 1",
          "lblSeat2=\u2713 Bob",
          "lblSeat2 enabled",
          "lblSeat1 disabled",
          "lblCount=1 of 2 registered",
          "G",
          "lblSeat1 hidden",
          "lblSeat2 hidden",
          "lblQuestion=Question 1",
          "lblHidden=Waiting for the question to open",
          "G",
          "lblSeat2=Bob",
          "lblCount=0 of 2 registered"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case, so that no votes, key, question number or shown view carry over
        // from the case before.
        ProjectorRig r;
        ASSERT_TRUE(r.teacher->Start());
        std::vector<std::string> steps;
        for (const std::string& step : c.steps) {
            // "click CONTROL" clicks in the teacher's window.
            if (step.rfind("click ", 0) == 0) {
                // RunSteps has no step for clicks, so they are taken out here; 6 is the length of
                // "click ", and the rest is the name of a control in the teacher's window.
                EXPECT_TRUE(r.teacherView.Click(step.substr(6)));
                continue;
            }
            // One step per call, so a timer that fails to fire ends its own step and the rest of
            // the case still runs.
            RunSteps(r, {step});
        }
    }
}

// Feeds pictures straight to the behaviour, without a teacher's window, to check which pupils get
// the cells. A class that fits keeps its roster order, lit or not; one that does not fit shows
// those not lit, and if even they are too many, the last cell gives way to a count of the rest.
TEST(ProjectorView, AClassLargerThanTheGridShowsThoseStillWaiting)
{
    testing::FakeWindow view{ProjectorLayout()};
    // No handler for keys is given, which is enough as long as the test presses none in the view.
    ProjectorBehaviour projector{view, nullptr};
    view.Bind(projector);
    // The expected texts assume 40 cells, "Pupil 39" being the last of a full grid. With 300
    // pupils and 10 lit, 290 wait: 39 of them, Pupil 10 to Pupil 48, take the cells before the
    // last, and 290 - 39 = 251 are counted in it. With 280 lit, the 20 waiting fit and the last
    // cell stays unused. Another grid size needs these numbers worked out again.
    const std::size_t cells = std::size(projector::Seats);
    const struct {
        const char* what;
        std::size_t pupils;
        std::size_t lit;  // the first ones
        std::string firstCell;
        std::string lastCell;  // "" for an unused cell
    } cases[] = {
        {"fits: everyone in roster order", cells, 1, "\u2713 Pupil 0", "Pupil 39"},
        {"a small class leaves cells unused", 3, 0, "Pupil 0", ""},
        {"too many: the waiting ones and a count of the rest", 300, 10, "Pupil 10", "\u2026 and 251 more"},
        {"too many, but the waiting ones fit", 300, 280, "Pupil 280", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectorPicture picture;
        picture.registering = true;
        for (std::size_t k = 0; k < c.pupils; ++k)
            picture.seats.push_back({"Pupil " + std::to_string(k), k < c.lit});
        // The same behaviour follows all the pictures in turn, so cells filled by one case must be
        // hidden or rewritten by the next: the class of 3 comes right after a full grid.
        projector.Follow(picture);
        EXPECT_EQ(view.Text(projector::Seats[0]), c.firstCell);
        // An empty lastCell means that the cell is hidden; its text is then not looked at.
        EXPECT_EQ(view.Visible(projector::Seats[cells - 1]), !c.lastCell.empty());
        if (!c.lastCell.empty()) {
            EXPECT_EQ(view.Text(projector::Seats[cells - 1]), c.lastCell);
        }
    }
}

// A name longer than a cell is cut with an ellipsis, counted in characters
// (a Greek name ran past its cell), the tick included; others stand whole.
// The toolkit ends a name too wide for its seat in an ellipsis (the seats
// are laid out so): the behaviour gives the whole name, and cuts only one of
// absurd length, counting characters, not bytes.
TEST(ProjectorView, ALongNameIsCutToItsSeat)
{
    testing::FakeWindow view{ProjectorLayout()};
    ProjectorBehaviour projector{view, nullptr};
    view.Bind(projector);
    for (const std::string_view seat : projector::Seats)
        EXPECT_TRUE(ProjectorLayout().Control(seat)->elides) << seat;
    // 13 characters, 25 bytes; nine times: 117 characters.
    const std::string thirteen = "\u039e\u03ad\u03bd\u03b9\u03b1 \u03a0\u03b1\u03c0\u03b1\u03b4\u03bf\u03c0";
    // seven is 91 characters of Greek, whole in the expected text; the cut falls in the eighth
    // repetition, where 8 more characters and the ellipsis make 100. Counted in bytes, the cut
    // would come far earlier.
    std::string seven, longest;
    for (int k = 0; k < 7; ++k)
        seven += thirteen;
    // Stops two short of SeatCharacters, which leaves room for the tick and its space: with them,
    // the lit name fills the seat exactly. Unlit, it has room for "zz"; a third z makes it one too
    // long, so one z stays and the ellipsis takes the last place.
    for (std::size_t k = 0; k + 2 < projector::SeatCharacters; ++k)
        longest += static_cast<char>('a' + k % 26);
    const struct {
        std::string name;
        bool lit;
        std::string shown;
    } cases[] = {
        {"Emma Johansson", true, "\u2713 Emma Johansson"},
        {"Valentina Costa-Ruiz", false, "Valentina Costa-Ruiz"},
        {longest, true, "\u2713 " + longest},
        {longest + "z", false, longest + "z"},
        {longest + "zz", false, longest + "zz"},
        {longest + "zzz", false, longest + "z\u2026"},
        {seven + thirteen + thirteen, false, seven + "\u039e\u03ad\u03bd\u03b9\u03b1 \u03a0\u03b1\u2026"},
    };
    // All the names go into one picture. They are fewer than the cells, so name k stands in seat k
    // whether lit or not, and the loop at the end can compare by index.
    ProjectorPicture picture;
    picture.registering = true;
    for (const auto& c : cases)
        picture.seats.push_back({c.name, c.lit});
    projector.Follow(picture);
    for (std::size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(view.Text(projector::Seats[k]), cases[k].shown) << cases[k].name;
}

// The value returned by Press says whether a window used the key. Z goes from the view to the
// teacher's window and comes back unused. Esc is used once, to leave the view, and the same key
// pressed again is refused because there is no view left to leave.
TEST(ProjectorView, KeysTheTeachersWindowLeavesGoToTheToolkit)
{
    ProjectorRig r;
    ASSERT_TRUE(r.teacher->Start());
    // Shown by a direct call instead of F11, so that the keys below are the first ones the windows
    // get.
    r.projector.Enter();
    EXPECT_FALSE(r.view.Press({KeyPress::Named::Letter, 'Z'})) << "a key neither window acts on";
    EXPECT_TRUE(r.projector.Shown());
    EXPECT_TRUE(r.teacherView.Press({KeyPress::Named::Escape})) << "Esc leaves the view shown";
    EXPECT_FALSE(r.projector.Shown());
    EXPECT_FALSE(r.teacherView.Press({KeyPress::Named::Escape})) << "and is the toolkit's with the view hidden";
}

// The window system closes the view without a key, so the behaviour has to learn of it: had it
// still taken the view for shown, the next F11 would hide it instead of showing it. The "projector
// hidden" step checks both sides.
TEST(ProjectorView, ClosedByTheWindowSystemItIsLeftAndShownAgainByF11)
{
    ProjectorRig r;
    ASSERT_TRUE(r.teacher->Start());
    RunSteps(r, {"F11", "projector shown"});
    EXPECT_TRUE(r.view.Close(CloseOrigin::WindowSystem));
    RunSteps(r, {"projector hidden", "F11", "projector shown"});
}

// The view must not outlive the lesson it belongs to. It is closed with a question open and a vote
// in, and afterwards F11 is refused, so that a finished teacher's window cannot bring the view
// back.
TEST(ProjectorView, ClosingTheTeachersWindowLeavesIt)
{
    ProjectorRig r;
    ASSERT_TRUE(r.teacher->Start());
    RunSteps(r, {"F11", "Space", "press 12ABCD a", "poll 1"});
    EXPECT_TRUE(r.teacherView.Close(CloseOrigin::WindowSystem));
    EXPECT_TRUE(r.teacher->Finished());
    RunSteps(r, {"projector hidden"});
    // Pressed directly, because a key step of RunSteps expects the window to act on the key.
    EXPECT_FALSE(r.teacherView.Press({KeyPress::Named::F11}));
    EXPECT_FALSE(r.view.Shown());
}

// Counts how often the chart was set, not what it shows. Ten polls without news must leave the
// counter as it was, and one poll that brings a new vote must raise it by exactly one; a view that
// redrew at every poll would fail the first check.
TEST(ProjectorView, PollsWithoutAChangeDrawNothingAgain)
{
    ProjectorRig r;
    ASSERT_TRUE(r.teacher->Start());
    RunSteps(r, {"F11", "Space", "press 12ABCD a", "poll 1"});
    const int drawn = r.view.State(projector::chtAnswers).chartUpdates;
    RunSteps(r, {"poll 10"});
    EXPECT_EQ(r.view.State(projector::chtAnswers).chartUpdates, drawn);
    RunSteps(r, {"press 0A1B2C b", "poll 1"});
    EXPECT_EQ(r.view.State(projector::chtAnswers).chartUpdates, drawn + 1);
}

TEST(ProjectorView, ItsButtonTakesItsPlaceInTheTabChainAfterTheKeys)
{
    std::vector<std::string_view> chain;
    for (const ControlLayout* control : TabChain(LessonWindowLayout()))
        chain.push_back(control->name);
    // F is the last of the answer keys, so standing after its button means standing after them all
    // as long as they follow each other in the chain.
    const std::string lastKey = lesson_window::KeyButton('F');
    const auto at = std::find(chain.begin(), chain.end(), lesson_window::btnProjector);
    const auto key = std::find(chain.begin(), chain.end(), lastKey);
    const auto title = std::find(chain.begin(), chain.end(), lesson_window::txtTitle);
    // A control that is missing gives end(), which compares as later than every other place, so
    // the order checks below could pass without it. These stop the test first.
    ASSERT_NE(at, chain.end());
    ASSERT_NE(key, chain.end());
    ASSERT_NE(title, chain.end());
    EXPECT_LT(key, at);
    EXPECT_LT(at, title);
    EXPECT_EQ(LessonWindowLayout().Control(lesson_window::btnProjector)->text, "Projector (F11)");
}

}  // namespace
}  // namespace ombrivote

namespace ombrivote {
namespace {

// With a text, the question and its options stand in the chart's place until
// the results are shown, and the chart carries the options' texts; without
// one, the view is as it always was.
TEST(ProjectorView, AQuestionWithATextIsShownUntilTheResults)
{
    testing::FakeWindow view{ProjectorLayout()};
    ProjectorBehaviour projector{view, nullptr};
    view.Bind(projector);
    // The empty options keep their places, so that "Lyon" stays the third, answer C, and is not
    // moved up to B.
    const std::array<std::string, chart::Answers> options{"Paris", "", "Lyon", "", "", ""};
    // The last three columns are what is expected: chart is whether the chart control is visible,
    // sheet whether it is told to draw the question in place of the bars, hidden whether the
    // waiting label shows. The question is drawn by the chart control itself, so chart is true for
    // a text not yet opened, and registering turns all three off.
    const struct {
        std::string what;
        std::string text;
        bool open, chartShown, registering;
        bool chart, sheet, hidden;
    } cases[] = {
        {"a text, not open yet", "Capital of France?", false, false, false, true, true, false},
        {"a text, open", "Capital of France?", true, false, false, true, true, false},
        {"a text, the results", "Capital of France?", false, true, false, true, false, false},
        {"a text, registering", "Capital of France?", false, false, true, false, false, false},
        {"no text, open", "", true, false, false, false, false, true},
        {"no text, the results", "", false, true, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectorPicture picture;
        picture.question = 4;
        picture.counts = {{3, 0, 1, 0, 0, 0}, 0b1};
        picture.text = c.text;
        picture.options = options;
        picture.open = picture.opened = c.open;
        picture.chartShown = c.chartShown;
        picture.registering = c.registering;
        projector.Follow(picture);
        EXPECT_EQ(view.Visible(projector::chtAnswers), c.chart);
        EXPECT_EQ(view.Visible(projector::lblHidden), c.hidden);
        // The label is emptied when it is not shown, not merely hidden.
        EXPECT_EQ(view.Text(projector::lblHidden).empty(), !c.hidden);
        const chart::ChartCounts& drawn = view.State(projector::chtAnswers).chart;
        EXPECT_EQ(drawn.sheet, c.sheet);
        // Question, options and votes are handed over in every case, also where the control is
        // hidden or draws something else; sheet and visibility alone decide what the class sees.
        EXPECT_EQ(drawn.question, c.text);
        EXPECT_EQ(drawn.options, options);
        EXPECT_EQ(drawn.votes, picture.counts.votes);
        // While registering, the heading holds the prompt to press a button, so the question's
        // number is not looked for.
        if (!c.registering) {
            EXPECT_EQ(view.Text(projector::lblQuestion), "Question 4");
        }
    }
}

// Seconds get two digits and minutes are not turned into hours: 75 is 1:15, 5 is 0:05 and 3600 is
// 60:00. Less than zero shows as 0:00, and no value hides the label and empties it.
TEST(ProjectorView, TheCountdownInMinutesAndSeconds)
{
    testing::FakeWindow view{ProjectorLayout()};
    ProjectorBehaviour projector{view, nullptr};
    view.Bind(projector);
    EXPECT_FALSE(view.Visible(projector::lblCountdown)) << "none before the first";
    const struct {
        std::optional<int> secondsLeft;
        std::string shown;  // "" for none
    } cases[] = {
        {12, "0:12"}, {75, "1:15"},    {60, "1:00"}, {5, "0:05"}, {0, "0:00"},
        {-3, "0:00"}, {3600, "60:00"}, {{}, ""},     {9, "0:09"},
    };
    // One behaviour goes through the rows in order: the 9 after the empty row shows that a
    // countdown comes back after being taken away, and as the last row it is the text expected to
    // stay below.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        projector.SetCountdown(c.secondsLeft);
        EXPECT_EQ(view.Visible(projector::lblCountdown), c.secondsLeft.has_value());
        EXPECT_EQ(view.Text(projector::lblCountdown), c.shown);
    }
    // It stays through the question's pictures.
    ProjectorPicture picture;
    picture.open = true;
    // Pictures and the countdown reach the view by separate calls, so following a picture, which
    // carries no time, must leave the label alone.
    projector.Follow(picture);
    EXPECT_EQ(view.Text(projector::lblCountdown), "0:09");
    EXPECT_TRUE(view.Visible(projector::lblCountdown));
}

}  // namespace
}  // namespace ombrivote
