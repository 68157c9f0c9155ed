// The lesson strip on the fake window, beside the teacher's window and the
// projector view on the lesson engine and the simulated base: it shows the
// question and its count as the teacher's window does, its buttons and the
// desktop's keys run the lesson through the teacher's window, the chart
// over the slides lasts until the next key, W shows and hides it, and the
// note that the desktop's keys are not to be had is said once.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/lesson/lesson_rig.h"
#include "tests/lesson/sim_lesson.h"
#include "tests/support/fake_window.h"
#include "tests/support/sim_rig.h"
#include "ui/lesson/lesson_strip_behaviour.h"
#include "ui/lesson/lesson_strip_layout.h"
#include "ui/lesson/lesson_window_behaviour.h"
#include "ui/lesson/lesson_window_layout.h"
#include "ui/lesson/projector_behaviour.h"
#include "ui/lesson/projector_layout.h"

namespace ombrivote {
namespace {

using lesson::LessonEngine;

// Wires three fake windows to one lesson on the simulated base, then plays short scripts of steps
// on them and checks what the windows say. A click on the strip goes to the teacher's window,
// which runs the engine; the engine's events return to the teacher's window, and the strip is
// attached there to follow them. The tests build a rig, call Start on the teacher's window and
// only then run steps. The event callback looks up teacher at each event because the engine is
// built first: an event before teacher exists would call through a pointer not yet set.
struct StripRig {
    lesson::SimLesson lesson{lesson::ClassLesson(),
                             [this](const lesson::EngineEvent& event) { teacher->OnEngineEvent(event); }};
    testing::FakeWindow teacherView{LessonWindowLayout()};
    testing::FakeWindow projectorView{ProjectorLayout()};
    testing::FakeWindow view{LessonStripLayout()};
    testing::FakeDesktop desktop;
    // Declared after the engine, the views and the desktop, since it is given references to them:
    // members are built in this order and destroyed in reverse.
    std::unique_ptr<LessonWindowBehaviour> teacher =
        std::make_unique<LessonWindowBehaviour>(*lesson.engine, teacherView, desktop, lesson.Clock());
    // A key pressed on the projector view is handed to the teacher's window, and the answer
    // whether it was taken goes back the same way.
    ProjectorBehaviour projector{projectorView, [this](const KeyPress& key) { return teacher->KeyPressed(key); }};
    // The strip gets two callbacks: one passes the name of a clicked control to the teacher's
    // window, the other tells whether the projector view is up.
    LessonStripBehaviour strip{view, [this](std::string_view control) { teacher->Click(control); },
                               [this] { return projector.Shown(); }};

    // Binding and attaching wait for the constructor's body, when all the behaviours exist.
    StripRig()
    {
        teacherView.Bind(*teacher);
        projectorView.Bind(projector);
        view.Bind(strip);
        teacher->AttachProjector(projector);
        teacher->AttachStrip(strip);
    }
};

// Compares whole names in the spelling DesktopKeyName gives, so "Ctrl+Alt+N" is found but
// "ctrl+alt+n" would give nullopt.
std::optional<StripAction> ActionNamed(const std::string& name)
{
    for (const StripKey& key : DefaultStripKeys())
        if (DesktopKeyName(key.key) == name)
            return key.action;
    return std::nullopt;
}

// Steps: "W" or another key pressed in the teacher's window, "click CONTROL"
// on the strip, "teacher click CONTROL", "desktop KEY" (a desktop key such
// as Ctrl+Alt+N caught by the grab), "press HEXID letter", "poll N",
// "unavailable" (the grab says the desktop keys cannot be had); checks:
// "strip|projector shown|hidden", "CONTROL=text", "CONTROL shown|hidden|
// enabled|disabled" of the strip, "teacher CONTROL=text".
void RunSteps(StripRig& r, const std::vector<std::string>& steps)
{
    // The order of the branches matters, as the first that fits takes the step. A failed ASSERT
    // leaves this function but not the test that called it.
    for (const std::string& step : steps) {
        SCOPED_TRACE(step);
        std::istringstream words(step);
        std::string first, second, third;
        words >> first >> second >> third;
        // Looked for before the words are judged, because an expected text may itself hold words
        // such as "shown". The first '=' divides the step, so the text may contain more of them.
        const std::size_t equals = step.find('=');
        if (first == "teacher" && equals != std::string::npos) {
            // 8 is the length of "teacher ". In "teacher lblState=Open for 0:00" the '=' is at 16,
            // so the name is the 8 characters from 8, "lblState".
            EXPECT_EQ(r.teacherView.Text(step.substr(8, equals - 8)), step.substr(equals + 1));
        } else if (equals != std::string::npos) {
            EXPECT_EQ(r.view.Text(step.substr(0, equals)), step.substr(equals + 1));
        } else if (first == "strip") {
            // Tested ahead of the general "shown" and "hidden", which would take "strip" for the
            // name of a control. The window and the behaviour must agree.
            EXPECT_EQ(r.view.Shown(), second == "shown");
            EXPECT_EQ(r.strip.Shown(), second == "shown");
        } else if (first == "projector") {
            EXPECT_EQ(r.projectorView.Shown(), second == "shown");
        } else if (second == "shown" || second == "hidden") {
            EXPECT_EQ(r.view.Visible(first), second == "shown");
        } else if (second == "enabled" || second == "disabled") {
            EXPECT_EQ(r.view.State(first).enabled, second == "enabled");
        } else if (first == "click") {
            EXPECT_TRUE(r.view.Click(second));
        } else if (first == "teacher") {
            // The control is the third word here; the second, "click", is not checked.
            EXPECT_TRUE(r.teacherView.Click(third));
        } else if (first == "desktop") {
            const std::optional<StripAction> action = ActionNamed(second);
            // Stops before the empty optional would be read below.
            ASSERT_TRUE(action) << "no desktop key " << second;
            // Enters where a caught key would arrive, so no real grab of the desktop's keys is
            // needed.
            r.strip.DesktopKey(*action);
        } else if (first == "unavailable") {
            r.strip.SayKeysUnavailable("Under Wayland the desktop keys cannot be had: use the buttons.");
        } else if (first == "press") {
            // The id is read as hexadecimal. The vote waits in the base, and the count moves only
            // at a later "poll" step.
            EXPECT_TRUE(r.lesson.rig.base.Press(static_cast<std::uint32_t>(std::stoul(second, nullptr, 16)), third[0]));
        } else if (first == "poll") {
            for (int i = 0; i < std::stoi(second); ++i) {
                // Time moves on before the timer fires, so that each poll finds a full interval
                // gone by.
                r.lesson.rig.time.RunFor(LessonEngine::PollIntervalMs);
                ASSERT_TRUE(r.teacherView.Fire(lesson_window::tmrPoll));
            }
        } else if (first == "Space") {
            EXPECT_TRUE(r.teacherView.Press({KeyPress::Named::Space}));
        } else if (first == "Esc") {
            // The key must be taken, so this step suits a moment when Esc has something to leave,
            // such as the projector view.
            EXPECT_TRUE(r.teacherView.Press({KeyPress::Named::Escape}));
        } else {
            // Without this check a misspelt step would press its first letter: "Spce" would act as
            // S.
            ASSERT_EQ(first.size(), 1u) << "unknown step";
            EXPECT_TRUE(r.teacherView.Press({KeyPress::Named::Letter, first[0]}));
        }
    }
}

TEST(LessonStrip, RunsTheLessonThroughTheTeachersWindow)
{
    // In the chart case S first hides the results, so that btnChart is seen to bring them back.
    // Ctrl+Alt+N then does two things, ending the chart and going to question 2, while Ctrl+Alt+C
    // just ends it.
    const struct {
        const char* what;
        std::vector<std::string> steps;
    } cases[] = {
        {"W and the teacher's button show and hide it; the close button hides it",
         {"strip hidden", "W", "strip shown", "W", "strip hidden", "teacher click btnStrip", "strip shown",
          "teacher click btnStrip", "strip hidden"}},
        {"its buttons run the question as the teacher's window's do, and it follows the count",
         {"W",
          "lblQuestion=Question 1",
          "lblCount=0 of 2 answered",
          "btnOpen=Open",
          "btnNext disabled",
          "click btnOpen",
          "btnOpen=Close",
          "teacher lblState=Open for 0:00",
          "press 12ABCD a",
          "poll 1",
          "lblCount=1 of 2 answered",
          "click btnOpen",
          "btnOpen=Open question 2",
          "btnResults=Hide results",
          "click btnResults",
          "btnResults=Show results",
          "btnNext enabled",
          "click btnNext",
          "lblQuestion=Question 2",
          "lblCount=0 of 2 answered",
          "btnOpen=Open"}},
        {"the desktop's keys do what its buttons do",
         {"W", "desktop Ctrl+Alt+Space", "btnOpen=Close", "desktop Ctrl+Alt+S", "btnResults=Hide results",
          "teacher lblStatus=The chart is shown on this screen only: the class sees it once the question is closed.",
          "desktop Ctrl+Alt+Space", "btnOpen=Open question 2", "desktop Ctrl+Alt+N", "lblQuestion=Question 2"}},
        {"the chart over the slides shows the projector view with the results until the next key",
         {"W",
          "Space",
          "press 12ABCD b",
          "poll 1",
          "Space",
          "S",
          "btnResults=Show results",
          "click btnChart",
          "projector shown",
          "btnResults=Hide results",
          "btnChart=Back to the slides",
          "desktop Ctrl+Alt+N",
          "projector hidden",
          "lblQuestion=Question 2",
          "btnChart=Chart over the slides",
          "desktop Ctrl+Alt+C",
          "projector shown",
          "desktop Ctrl+Alt+C",
          "projector hidden",
          "btnChart=Chart over the slides"}},
        {"the projector left in the teacher's window ends the chart over the slides",
         {"W", "click btnChart", "projector shown", "Esc", "projector hidden", "poll 1",
          "btnChart=Chart over the slides", "desktop Ctrl+Alt+Space", "projector hidden", "btnOpen=Close"}},
        {"hidden, it is kept up to date",
         {"Space", "press 0A1B2C c", "poll 1", "W", "lblCount=1 of 2 answered", "btnOpen=Close"}},
        {"the desktop keys' note is said once, in the count's place, until its first button",
         {"unavailable", "strip hidden", "W", "lblNote shown", "lblCount hidden",
          "lblNote=Under Wayland the desktop keys cannot be had: use the buttons.", "click btnOpen", "lblNote hidden",
          "lblCount shown", "W", "W", "lblNote hidden", "lblCount shown"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case, so no votes, question or note carry over from the one before.
        StripRig r;
        ASSERT_TRUE(r.teacher->Start());
        RunSteps(r, c.steps);
    }
}

TEST(LessonStrip, TheLessonsEndHidesIt)
{
    StripRig r;
    ASSERT_TRUE(r.teacher->Start());
    RunSteps(r, {"W", "strip shown"});
    // Asks the behaviour directly, not through the fake window; true means that the close is
    // granted.
    EXPECT_TRUE(r.teacher->CloseRequested(CloseOrigin::WindowSystem));
    RunSteps(r, {"strip hidden"});
}

TEST(LessonStripKeys, DesktopKeysAreNamedAndReadBack)
{
    // Reading takes small letters and modifiers in another order, while the name has one form:
    // "Shift+Ctrl+S" comes back as "Ctrl+Shift+S". The flags stand for Ctrl, Alt and Shift, in
    // that order. For refused texts the name is left empty and not compared.
    const struct {
        const char* text;
        std::optional<DesktopKey> key;
        const char* name;
    } cases[] = {
        {"Ctrl+Alt+Space", DesktopKey{true, true, false, ' '}, "Ctrl+Alt+Space"},
        {"ctrl+alt+n", DesktopKey{true, true, false, 'N'}, "Ctrl+Alt+N"},
        {"Alt+Shift+7", DesktopKey{false, true, true, '7'}, "Alt+Shift+7"},
        {"Shift+Ctrl+S", DesktopKey{true, false, true, 'S'}, "Ctrl+Shift+S"},
        {"N", std::nullopt, ""},            // no Ctrl or Alt: every program's key
        {"Shift+N", std::nullopt, ""},      // the same
        {"Ctrl+Ctrl+N", std::nullopt, ""},  // a modifier twice
        {"Ctrl+Alt+", std::nullopt, ""},
        {"Ctrl+Alt+F9", std::nullopt, ""},
        {"Hyper+N", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<DesktopKey> key = ParseDesktopKey(c.text);
        EXPECT_EQ(key, c.key);
        if (key) {
            EXPECT_EQ(DesktopKeyName(*key), c.name);
        }
    }
    // Every default is read back from its own name, each action once.
    std::set<StripAction> actions;
    for (const StripKey& key : DefaultStripKeys()) {
        EXPECT_EQ(ParseDesktopKey(DesktopKeyName(key.key)), key.key);
        // insert reports false for an action already in the set, which shows two keys with the
        // same action.
        EXPECT_TRUE(actions.insert(key.action).second);
        // The spaces around the name make it match as a whole: "Ctrl+Alt+S" alone would also be
        // found inside "Ctrl+Alt+Space".
        EXPECT_NE(StripKeysHelp().find("  " + DesktopKeyName(key.key) + " "), std::string::npos);
    }
    // Fails if a default is missing, or if the table is empty and the loop above checked nothing.
    // A new action with a default key needs this number raised.
    EXPECT_EQ(actions.size(), 4u);
}

}  // namespace
}  // namespace ombrivote
