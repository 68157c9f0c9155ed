// The teacher's window on the fake window, with the lesson engine on the
// simulated base and a real lesson file: lessons run from the keys and the
// buttons, checked in the window and in the file; the chart hidden and
// shown; the banners; closing with a question open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lesson/lesson_engine.h"
#include "lesson/lesson_store.h"
#include "tests/lesson/lesson_rig.h"
#include "tests/lesson/sim_lesson.h"
#include "tests/support/command_frames.h"
#include "tests/support/fake_window.h"
#include "tests/support/sim_rig.h"
#include "ui/lesson/lesson_window_behaviour.h"
#include "ui/lesson/lesson_window_keys.h"
#include "ui/lesson/lesson_window_layout.h"
#include "ui/lesson/registration_controls.h"

namespace ombrivote {
namespace {

using namespace lesson_window;
using lesson::ClassLesson;
using lesson::Lesson;
using lesson::LessonEngine;
namespace fs = std::filesystem;

// The window on a lesson of the simulated base, its file in a fresh folder.
struct LessonWindowRig {
    lesson::SimLesson lesson;
    testing::SimRig& rig = lesson.rig;
    const fs::path& file = lesson.file;
    std::unique_ptr<LessonEngine>& engine = lesson.engine;
    testing::FakeWindow view{LessonWindowLayout()};
    testing::FakeDesktop desktop;
    std::unique_ptr<LessonWindowBehaviour> window;

    explicit LessonWindowRig(Lesson started = ClassLesson(), bool withBase = true)
        : lesson(
            std::move(started), [this](const lesson::EngineEvent& event) { window->OnEngineEvent(event); }, withBase)
    {
        window = std::make_unique<LessonWindowBehaviour>(*engine, view, desktop, lesson.Clock());
        view.Bind(*window);
    }

    // The poll timer firing `count` times, 200 ms apart.
    void Polls(int count)
    {
        for (int i = 0; i < count; ++i) {
            rig.time.RunFor(LessonEngine::PollIntervalMs);
            ASSERT_TRUE(view.Fire(tmrPoll));
        }
    }

    Lesson FileLesson() const { return lesson.FileLesson(); }
};

// Runs steps on the window: a key ("Space", "Right", "Esc", or a letter),
// "click CONTROL", "press HEXID letter" (a remote's button), "poll N", and
// checks: "CONTROL=text", "CONTROL shown|hidden|enabled|disabled",
// "chart A B C D E F correct" (counts, and the key as letters or "-"),
// "revealed yes|no" (the chart's answer revealed to the class),
// "ignored KEY" (a key the window leaves to the toolkit).
void RunSteps(LessonWindowRig& r, const std::vector<std::string>& steps)
{
    for (const std::string& step : steps) {
        SCOPED_TRACE(step);
        const std::size_t equals = step.find('=');
        if (equals != std::string::npos) {
            EXPECT_EQ(r.view.Text(step.substr(0, equals)), step.substr(equals + 1));
            continue;
        }
        std::istringstream words(step);
        std::string first, second;
        words >> first >> second;
        if (second == "shown" || second == "hidden") {
            EXPECT_EQ(r.view.Visible(first), second == "shown");
        } else if (second == "enabled" || second == "disabled") {
            EXPECT_EQ(r.view.State(first).enabled, second == "enabled");
        } else if (first == "click") {
            EXPECT_TRUE(r.view.Click(second)) << "disabled";
        } else if (first == "press") {
            char answer = 0;
            words >> answer;
            EXPECT_TRUE(r.rig.base.Press(static_cast<std::uint32_t>(std::stoul(second, nullptr, 16)), answer));
        } else if (first == "poll") {
            r.Polls(std::stoi(second));
        } else if (first == "revealed") {
            EXPECT_EQ(r.view.State(chtAnswers).chart.revealed, second == "yes");
        } else if (first == "chart") {
            chart::ChartCounts wanted;
            wanted.votes[0] = std::stoi(second);
            for (int k = 1; k < chart::Answers; ++k)
                words >> wanted.votes[k];
            std::string correct;
            words >> correct;
            if (correct != "-")
                wanted.correct = lesson::AnswerKey::Parse(correct)->Mask();
            const chart::ChartCounts& shown = r.view.State(chtAnswers).chart;
            EXPECT_EQ(shown.votes, wanted.votes);
            EXPECT_EQ(shown.correct, wanted.correct);
        } else {
            const bool ignored = first == "ignored";
            const bool held = first == "held";  // a repeat of a key held down
            const std::string key = ignored || held ? second : first;
            KeyPress press{KeyPress::Named::Letter, key.size() == 1 ? key[0] : '\0'};
            if (key == "Space")
                press = {KeyPress::Named::Space};
            else if (key == "Right")
                press = {KeyPress::Named::Right};
            else if (key == "Esc")
                press = {KeyPress::Named::Escape};
            else
                ASSERT_EQ(key.size(), 1u) << "unknown step";
            press.repeat = held;
            EXPECT_EQ(r.view.Press(press), !ignored);
        }
    }
}

TEST(LessonWindow, LessonsRunFromTheKeys)
{
    const struct {
        const char* what;
        std::vector<std::string> steps;
    } cases[] = {
        {"one question: open, votes counted at each poll, the chart hidden until S, shown at the close, the key",
         {"lblQuestion=Question 1", "lblState=Not open yet", "lblCount=0 of 2 answered", "btnNext disabled", "Space",
          "btnOpen=Close (Space)", "lblState=Open for 0:00", "chtAnswers hidden", "btnKeyA disabled", "press 12ABCD a",
          "lblCount=0 of 2 answered", "poll 1", "lblCount=1 of 2 answered", "lblWaiting=Bob", "chart 1 0 0 0 0 0 -",
          "chtAnswers hidden", "S", "chtAnswers shown", "btnResults=Hide results (S)", "S", "chtAnswers hidden",
          "press 0A1B2C c", "poll 6", "lblState=Open for 0:02", "lblCount=2 of 2 answered",
          "lblWaiting=Everyone has answered.", "Space", "btnOpen=Open question 2 (Space)", "chtAnswers shown",
          "lblState=Closed after 0:02", "btnRevote enabled", "B", "btnKeyB=B \u2713", "chart 1 0 1 0 0 0 B", "B",
          "btnKeyB=B", "chart 1 0 1 0 0 0 -", "C", "chart 1 0 1 0 0 0 C",
          // Space after the close: the next question, opened.
          "Space", "lblQuestion=Question 2", "lblState=Open for 0:00", "chtAnswers hidden", "chart 0 0 0 0 0 0 -",
          "lblWaiting=Ann, Bob"}},
        {"the key is set before the open or after the close, not while open",
         {"A", "btnKeyA=A \u2713", "click btnKeyF", "btnKeyF=F \u2713", "chart 0 0 0 0 0 0 AF", "Space", "B",
          "btnKeyB=B", "lblStatus=The correct answers are marked before the question opens or once it is closed.",
          "Space", "lblStatus=", "A", "btnKeyA=A", "chart 0 0 0 0 0 0 F"}},
        {"a re-vote: a new round, counted from nothing, the chart hidden again",
         {"Space", "press 12ABCD a", "press 0A1B2C a", "poll 1", "Space", "R", "lblState=Re-vote 1: open for 0:00",
          "lblCount=0 of 2 answered", "chtAnswers hidden", "chart 0 0 0 0 0 0 -", "press 12ABCD d", "poll 1",
          "chart 0 0 0 1 0 0 -", "lblWaiting=Bob", "Space", "lblState=Re-vote 1: closed after 0:00",
          "btnOpen=Open question 2 (Space)"}},
        {"Space's button names the question it opens once the one before is closed",
         {"btnOpen=Open (Space)", "Space", "Space", "btnOpen=Open question 2 (Space)", "Right", "btnOpen=Open (Space)",
          "Space", "Space", "btnOpen=Open question 3 (Space)", "Space", "lblQuestion=Question 3",
          "btnOpen=Close (Space)"}},
        {"next by N and by Right; refusals are said in the status line",
         {"N", "lblStatus=Question 1 has not been opened yet", "R", "lblStatus=Question 1 has not been opened yet",
          "Space", "lblStatus=", "Right", "lblQuestion=Question 2", "lblState=Not open yet", "btnNext disabled",
          "Space", "N", "lblQuestion=Question 3", "btnOpen=Open (Space)"}},
        {"the counting rule: L counts each remote's first vote",
         {"L", "btnRule=Counting: first vote (L)", "Space", "press 12ABCD a", "poll 1", "press 12ABCD b", "poll 1",
          "chart 1 0 0 0 0 0 -", "L", "btnRule=Counting: last vote (L)", "chart 0 1 0 0 0 0 -"}},
        {"remotes not on the roster are flagged and counted apart from the pupils, their votes in the chart",
         {"Space", "lblUnknown hidden", "press 010203 e", "poll 1", "lblUnknown shown",
          "lblUnknown=Not on the roster: 01020300", "lblCount=0 of 2 answered \u00b7 1 not on the roster",
          "lblWaiting=Ann, Bob", "chart 0 0 0 0 1 0 -", "press 12ABCD b", "poll 1",
          "lblCount=1 of 2 answered \u00b7 1 not on the roster", "chart 0 1 0 0 1 0 -"}},
        {"S while open shows the chart here, and says that the class does not see it",
         {"Space", "S", "chtAnswers shown",
          "lblStatus=The chart is shown on this screen only: the class sees it once the question is closed.", "S",
          "chtAnswers hidden", "lblStatus=", "Space", "S", "S", "lblStatus="}},
        {"the answer is revealed by V once closed with a key, and hidden again by V or the next open",
         {"btnReveal disabled",
          "V",
          "lblStatus=The answer is revealed once the question is closed.",
          "Space",
          "btnReveal disabled",
          "V",
          "lblStatus=The answer is revealed once the question is closed.",
          "press 12ABCD b",
          "press 0A1B2C c",
          "poll 1",
          "Space",
          "btnReveal enabled",
          "btnReveal=Reveal the answer (V)",
          "V",
          "lblStatus=Mark the correct answer first (A-F), then reveal it (V).",
          "revealed no",
          "B",
          "chart 0 1 1 0 0 0 B",
          "revealed no",
          "click btnReveal",
          "revealed yes",
          "btnReveal=Hide the answer (V)",
          "lblStatus=",
          "S",
          "S",
          "chtAnswers shown",
          "B",
          "revealed no",
          "B",
          "V",
          "revealed yes",
          "V",
          "revealed no",
          "V",
          "R",
          "revealed no",
          "btnReveal=Reveal the answer (V)",
          "Space",
          "V",
          "revealed yes",
          "Space",
          "lblQuestion=Question 2",
          "revealed no"}},
        {"a re-vote says, where it is started, what a pupil who does not answer again scores",
         {"Space", "press 12ABCD b", "poll 1", "Space", "R",
          "lblStatus=Re-vote: only this round's answers count. A pupil who does not answer again scores nothing for "
          "question 1."}},
        {"the buttons do what their keys do",
         {"click btnOpen", "btnOpen=Close (Space)", "click btnResults", "chtAnswers shown", "click btnOpen",
          "click btnRevote", "lblState=Re-vote 1: open for 0:00", "click btnNext", "lblQuestion=Question 2",
          "click btnRule", "btnRule=Counting: first vote (L)"}},
        {"a key held down steps once; its repeats are taken and do nothing",
         {"Space", "held Space", "held Space", "btnOpen=Close (Space)", "lblState=Open for 0:00", "Space", "held Space",
          "held N", "held Right", "held B", "btnOpen=Open question 2 (Space)", "lblQuestion=Question 1", "btnKeyB=B",
          "lblState=Closed after 0:00"}},
        {"keys the window does not act on go to the toolkit",
         {"ignored Esc", "ignored Q", "ignored Z", "lblState=Not open yet"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LessonWindowRig r;
        ASSERT_TRUE(r.window->Start());
        EXPECT_TRUE(r.view.Shown());
        EXPECT_TRUE(r.view.TimerOn(tmrPoll));
        RunSteps(r, c.steps);
        // What the window showed is what the file holds.
        EXPECT_EQ(r.FileLesson().questions.size(), r.engine->Model().questions.size());
    }
}

// Under the lesson's other re-vote scoring the note at R says that the
// earlier answer is kept.
TEST(LessonWindow, ARevoteSaysWhatTheLessonScores)
{
    Lesson lesson = ClassLesson();
    lesson.revoteScoring = lesson::RevoteScoring::LastAnswered;
    LessonWindowRig r(lesson);
    ASSERT_TRUE(r.window->Start());
    RunSteps(r, {"Space", "press 12ABCD b", "poll 1", "Space", "R",
                 "lblStatus=Re-vote: a pupil who does not answer again keeps the answer given before to question 1."});
}

// After a close the status says how many were right and what to do next;
// after the re-vote, how the answers moved. Not on the projector.
TEST(LessonWindow, TheStatusAfterACloseGuidesARevote)
{
    LessonWindowRig r;
    ASSERT_TRUE(r.window->Start());
    RunSteps(r, {"Space",
                 "press 12ABCD a",
                 "press 0A1B2C c",
                 "poll 1",
                 "Space",
                 "lblStatus=",
                 "N",
                 "A",
                 "Space",
                 "lblStatus=",
                 "press 12ABCD a",
                 "press 0A1B2C c",
                 "poll 1",
                 "Space",
                 "lblStatus=50 % right (1 of 2). Let them discuss, then re-vote (R).",
                 "R",
                 "press 12ABCD a",
                 "press 0A1B2C a",
                 "poll 1",
                 "Space",
                 "lblStatus=Since the first vote: right \u2192 right 1 \u00b7 wrong \u2192 right 1 \u00b7 right "
                 "\u2192 wrong 0 \u00b7 wrong \u2192 same 0 \u00b7 wrong \u2192 other 0 \u00b7 gain 1.00"});
}

TEST(LessonWindow, WhatTheWindowShowsIsInTheFile)
{
    LessonWindowRig r;
    ASSERT_TRUE(r.window->Start());
    RunSteps(r, {"Space", "press 12ABCD a", "press 0A1B2C b", "poll 1", "Space", "B"});
    r.view.Type(txtTitle, "Photosynthesis");
    RunSteps(r, {"Space", "txtTitle=", "press 12ABCD c", "poll 1", "lblCount=1 of 2 answered"});
    const Lesson file = r.FileLesson();
    ASSERT_EQ(file.questions.size(), 2u);
    EXPECT_EQ(file.questions[0].title, "Photosynthesis");
    EXPECT_EQ(file.questions[0].key.Text(), "B");
    ASSERT_EQ(file.questions[0].rounds.size(), 1u);
    EXPECT_EQ(file.questions[0].rounds[0].votes.size(), 2u);
    EXPECT_TRUE(file.questions[0].rounds[0].closed);
    ASSERT_EQ(file.questions[1].rounds.size(), 1u);
    EXPECT_EQ(file.questions[1].rounds[0].votes.size(), 1u);
}

// The title is saved when the typing pauses, when the box is left, before
// every step and at the close, never at each keystroke; nothing typed is lost.
TEST(LessonWindow, TheTitleIsSavedOnceTheTypingPauses)
{
    const struct {
        const char* what;
        std::function<void(LessonWindowRig&)> after;  // what comes after the typing
    } cases[] = {
        {"a pause of a second", [](LessonWindowRig& r) { EXPECT_TRUE(r.view.Fire(tmrTitle)); }},
        {"the box left, or Enter", [](LessonWindowRig& r) { r.view.Leave(txtTitle); }},
        {"the question opened",
         [](LessonWindowRig& r) {
             RunSteps(r, {"Space", "btnOpen=Close (Space)"});
         }},
        {"the next question",
         [](LessonWindowRig& r) {
             RunSteps(r, {"Space", "Space", "N", "txtTitle="});
         }},
        {"the window closed", [](LessonWindowRig& r) { EXPECT_TRUE(r.view.Close(CloseOrigin::WindowSystem)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LessonWindowRig r;
        ASSERT_TRUE(r.window->Start());
        // Each keystroke starts the pause again; nothing is written yet.
        for (const char* typed : {"P", "Ph", "Photosynthesis"}) {
            const int starts = r.view.State(tmrTitle).timerStarts;
            r.view.Type(txtTitle, typed);
            EXPECT_TRUE(r.view.TimerOn(tmrTitle));
            EXPECT_EQ(r.view.State(tmrTitle).timerStarts, starts + 1);
        }
        // Polls meanwhile write nothing either.
        r.Polls(3);
        EXPECT_TRUE(r.FileLesson().questions.empty() || r.FileLesson().questions[0].title.empty());
        c.after(r);
        const Lesson file = r.FileLesson();
        ASSERT_FALSE(file.questions.empty());
        EXPECT_EQ(file.questions[0].title, "Photosynthesis");
        EXPECT_FALSE(r.view.TimerOn(tmrTitle));
    }
}

// A lesson of two questions prepared from a question file.
Lesson PreparedLesson()
{
    Lesson lesson = ClassLesson();
    lesson::Question first;
    first.number = 1;
    first.title = "Which gas do plants take in?";
    first.text = "Which gas do plants take in?\nThink of the leaves.";
    first.options = {"Oxygen", "Carbon dioxide", "Nitrogen"};
    first.key = *lesson::AnswerKey::Parse("B");
    first.points = 2;
    lesson::Question second;
    second.number = 2;
    second.title = "Cells";
    second.text = "Cells";
    second.options = {"Yes", "No"};
    lesson.questions = {first, second};
    return lesson;
}

// The prepared question's text, options and points are shown; each box
// changed is kept in the lesson file once left, the others as they were.
TEST(LessonWindow, APreparedQuestionIsShownAndEachOfItsBoxesSaved)
{
    const struct {
        std::string box;
        const char* typed;
        std::function<void(const lesson::Question&)> check;
    } cases[] = {
        {std::string(txtText), "Which gas?\nOne word.",
         [](const lesson::Question& q) {
             EXPECT_EQ(q.text, "Which gas?\nOne word.");
             EXPECT_EQ(q.title, "Which gas do plants take in?");
         }},
        {OptionBox('A'), "O2",
         [](const lesson::Question& q) {
             EXPECT_EQ(q.options, (std::vector<std::string>{"O2", "Carbon dioxide", "Nitrogen"}));
         }},
        {OptionBox('E'), "Water",
         [](const lesson::Question& q) {
             EXPECT_EQ(q.options, (std::vector<std::string>{"Oxygen", "Carbon dioxide", "Nitrogen", "", "Water"}));
         }},
        {OptionBox('C'), "",
         [](const lesson::Question& q) {
             EXPECT_EQ(q.options, (std::vector<std::string>{"Oxygen", "Carbon dioxide"}));
         }},
        {std::string(txtPoints), "5", [](const lesson::Question& q) { EXPECT_EQ(q.points, 5); }},
        {std::string(txtTitle), "Gases",
         [](const lesson::Question& q) {
             EXPECT_EQ(q.title, "Gases");
             EXPECT_EQ(q.text, "Which gas do plants take in?\nThink of the leaves.");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        LessonWindowRig r(PreparedLesson());
        ASSERT_TRUE(r.window->Start());
        RunSteps(r, {"lblQuestion=Question 1", "txtText=Which gas do plants take in?\nThink of the leaves.",
                     "txtOptionA=Oxygen", "txtOptionB=Carbon dioxide", "txtOptionC=Nitrogen",
                     "txtOptionD=", "txtPoints=2", "txtTitle=Which gas do plants take in?", "btnKeyB=B \u2713"});
        r.view.Type(c.box, c.typed);
        EXPECT_TRUE(r.view.TimerOn(tmrTitle));
        r.view.Leave(c.box);
        EXPECT_FALSE(r.view.TimerOn(tmrTitle));
        const Lesson file = r.FileLesson();
        ASSERT_EQ(file.questions.size(), 2u);
        c.check(file.questions[0]);
        EXPECT_EQ(file.questions[0].key.Text(), "B");
        EXPECT_EQ(file.questions[1].options, (std::vector<std::string>{"Yes", "No"}));
        // The next question shows its own.
        RunSteps(r, {"N", "lblQuestion=Question 2", "txtText=Cells", "txtOptionA=Yes", "txtOptionC=", "txtPoints=1"});
    }
}

// What is being typed, not yet left, is saved before a step and at the
// close, into the question it was typed for.
TEST(LessonWindow, AStepWhileTypingKeepsWhatWasTyped)
{
    const struct {
        const char* what;
        std::vector<std::string> steps;
    } cases[] = {
        {"opened", {"Space", "btnOpen=Close (Space)"}},
        {"next", {"N", "lblQuestion=Question 2", "txtText=Cells"}},
        {"closed", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LessonWindowRig r(PreparedLesson());
        ASSERT_TRUE(r.window->Start());
        r.view.Type(txtText, "Which gas\ndo leaves take in?");
        r.view.Type(OptionBox('B'), "CO2");
        r.view.Type(txtPoints, "3");
        RunSteps(r, c.steps);
        if (c.steps.empty())
            EXPECT_TRUE(r.view.Close(CloseOrigin::WindowSystem));
        const Lesson file = r.FileLesson();
        ASSERT_FALSE(file.questions.empty());
        EXPECT_EQ(file.questions[0].text, "Which gas\ndo leaves take in?");
        EXPECT_EQ(file.questions[0].OptionText(2), "CO2");
        EXPECT_EQ(file.questions[0].points, 3);
        EXPECT_EQ(file.questions[1].text, "Cells");
    }
}

// Points that are no whole number are said, and the saved ones stay.
TEST(LessonWindow, PointsThatAreNoNumberAreRefused)
{
    for (const char* typed : {"", "two", "-1", "1.5", "1000"}) {
        SCOPED_TRACE(typed);
        LessonWindowRig r(PreparedLesson());
        ASSERT_TRUE(r.window->Start());
        r.view.Type(txtPoints, typed);
        r.view.Leave(txtPoints);
        RunSteps(r, {"lblStatus=The points are a whole number from 0 to 999."});
        EXPECT_EQ(r.FileLesson().questions[0].points, 2);
    }
}

// A lesson without prepared questions: the boxes start empty, the points
// at 1, and a title typed is the title only, as before.
TEST(LessonWindow, WithoutPreparedQuestionsTheBoxesStartEmpty)
{
    LessonWindowRig r;
    ASSERT_TRUE(r.window->Start());
    RunSteps(r, {"txtTitle=", "txtText=", "txtOptionA=", "txtOptionF=", "txtPoints=1"});
    r.view.Type(txtTitle, "Cells");
    RunSteps(r, {"Space", "Space", "Space", "lblQuestion=Question 2", "txtTitle=", "txtPoints=1"});
    const Lesson file = r.FileLesson();
    ASSERT_EQ(file.questions.size(), 2u);
    EXPECT_EQ(file.questions[0].title, "Cells");
    EXPECT_EQ(file.questions[0].text, "");
    EXPECT_TRUE(file.questions[0].options.empty());
    EXPECT_EQ(file.questions[0].points, 1);
}

TEST(LessonWindow, ATitleTypedBackToTheSavedOneWritesNothing)
{
    LessonWindowRig r;
    ASSERT_TRUE(r.window->Start());
    r.view.Type(txtTitle, "Cells");
    r.view.Leave(txtTitle);
    r.view.Type(txtTitle, "Cellz");
    r.view.Type(txtTitle, "Cells");
    // Typed back to what is saved: no pause is awaited.
    EXPECT_FALSE(r.view.TimerOn(tmrTitle));
    RunSteps(r, {"Space", "Space", "Space", "lblQuestion=Question 2", "txtTitle="});
    r.view.Type(txtTitle, "Osmosis");
    EXPECT_TRUE(r.view.Fire(tmrTitle));
    const Lesson file = r.FileLesson();
    ASSERT_EQ(file.questions.size(), 2u);
    EXPECT_EQ(file.questions[0].title, "Cells");
    EXPECT_EQ(file.questions[1].title, "Osmosis");
}

// A poll that brings votes may go on to write the LCD's count (a quarter of
// a second of pauses at most): the window shows the votes before that.
TEST(LessonWindow, CountedVotesAreShownBeforeThePollWritesTheLcd)
{
    LessonWindowRig r;
    ASSERT_TRUE(r.window->Start());
    RunSteps(r, {"Space", "S", "poll 6"});
    const std::string lcdBefore = r.rig.base.LcdLines()[1];
    r.rig.base.Press(lesson::Ann, 'b');
    // During the poll's wait before the LCD line: after the votes' collection
    // (50 ms into the tick), before its 100 ms pause ends.
    std::string countThen;
    chart::ChartCounts chartThen;
    std::string lcdThen;
    r.rig.time.At(r.rig.time.NowMs() + LessonEngine::PollIntervalMs + 60, [&] {
        countThen = r.view.Text(lblCount);
        chartThen = r.view.State(chtAnswers).chart;
        lcdThen = r.rig.base.LcdLines()[1];
    });
    RunSteps(r, {"poll 1"});
    EXPECT_EQ(lcdThen, lcdBefore) << "the check did not run before the LCD's write";
    EXPECT_NE(r.rig.base.LcdLines()[1], lcdBefore) << "the poll wrote no count";
    EXPECT_EQ(countThen, "1 of 2 answered");
    EXPECT_EQ(chartThen.votes, (std::array<int, 6>{0, 1, 0, 0, 0, 0}));
}

TEST(LessonWindow, WithoutARosterItCountsRemotesAndNamesThoseSeenBefore)
{
    Lesson lesson = ClassLesson();
    lesson.roster.clear();
    LessonWindowRig r(lesson);
    ASSERT_TRUE(r.window->Start());
    RunSteps(r, {"lblCount=0 answered", "Space", "press 12ABCD a", "press 010203 b", "poll 1", "lblCount=2 answered",
                 "lblUnknown hidden", "Space", "Space", "press 010203 c", "poll 1", "lblCount=1 answered",
                 "lblWaiting=12ABCD74"});
}

// A class larger than the list has room for: the first names, then how
// many more have not answered; with few enough left, every name again.
TEST(LessonWindow, TheNamesOfALargeClassBeyondTheListsRoomAreCounted)
{
    Lesson lesson = ClassLesson();
    const std::size_t shown = LessonWindowBehaviour::WaitingNamesShown;
    for (std::size_t i = 0; i < shown; ++i) {
        char code[9];
        std::snprintf(code, sizeof code, "%06zX00", 0x100000 + i);
        lesson.roster.push_back({code, static_cast<std::int32_t>(0x100000 + i), "Pupil " + std::to_string(i), "", ""});
    }
    LessonWindowRig r(lesson);
    ASSERT_TRUE(r.window->Start());
    // 2 + 40 pupils: 40 named, the last 2 counted.
    RunSteps(r, {"Space", "poll 1"});
    const std::string all = r.view.Text(lesson_window::lblWaiting);
    EXPECT_TRUE(all.starts_with("Ann, Bob, Pupil 0, ")) << all;
    EXPECT_TRUE(all.ends_with("Pupil 37 and 2 more")) << all;
    // Ann and Bob answer: every name fits again.
    RunSteps(r, {"press 12ABCD a", "press 0A1B2C b", "poll 1"});
    const std::string rest = r.view.Text(lesson_window::lblWaiting);
    EXPECT_TRUE(rest.starts_with("Pupil 0, ")) << rest;
    EXPECT_TRUE(rest.ends_with("Pupil 39")) << rest;
}

TEST(LessonWindow, ABannerSaysTheBaseIsLostAndBack)
{
    LessonWindowRig r;
    ASSERT_TRUE(r.window->Start());
    RunSteps(r, {"lblBanner hidden", "Space", "press 12ABCD a", "poll 1"});
    r.rig.base.Unplug();
    RunSteps(r, {"poll 1", "lblBanner shown", "lblCount=1 of 2 answered", "btnOpen=Close (Space)"});
    EXPECT_NE(r.view.Text(lblBanner).find("The base is not answering"), std::string::npos);
    r.rig.base.Replug();
    RunSteps(r, {"poll 6", "lblBanner shown", "lblBanner=The base is back: the lesson goes on.", "press 0A1B2C b",
                 "poll 1", "lblCount=2 of 2 answered"});
    // It passes after a few seconds.
    r.Polls(static_cast<int>(LessonWindowBehaviour::PassingBannerMs / LessonEngine::PollIntervalMs) + 1);
    EXPECT_FALSE(r.view.Visible(lblBanner));
}

// A close and a key while the file cannot be written: done in the window,
// said in the banner with what waits, saved once the file can be written.
// A window closed while it still cannot says what is lost, and why.
TEST(LessonWindow, ABannerSaysWhatWaitsForALessonFileThatCannotBeWritten)
{
    LessonWindowRig r;
    ASSERT_TRUE(r.window->Start());
    RunSteps(r, {"Space", "press 12ABCD a", "poll 1"});
    lesson::WriteLockedElsewhere other(r.file);
    RunSteps(r, {"press 0A1B2C b", "poll 1", "Space", "B", "btnOpen=Open question 2 (Space)", "lblBanner shown"});
    EXPECT_EQ(r.view.Text(lblBanner),
              "The lesson file cannot be written. The lesson goes on and what is not saved yet is kept (votes: 1, "
              "changes: 2); saving is tried again at every poll: cannot save the votes to the lesson file '"
                  + r.file.string() + "': it is in use by another program");
    EXPECT_TRUE(r.FileLesson().questions.at(0).Open());

    other.Release();
    RunSteps(r, {"poll 1", "lblBanner=The votes and changes of the lesson are saved now."});
    const Lesson saved = r.FileLesson();
    EXPECT_FALSE(saved.questions.at(0).Open());
    EXPECT_EQ(saved.questions[0].key.Text(), "B");
    EXPECT_EQ(saved.questions[0].rounds.at(0).votes.size(), 2u);

    other.Take();
    EXPECT_TRUE(r.view.Close(CloseOrigin::WindowSystem));
    EXPECT_FALSE(r.window->Kept());
    ASSERT_EQ(r.desktop.Boxes().size(), 1u);
    EXPECT_EQ(r.desktop.Boxes()[0].text,
              "The lesson ends without what could not be saved in the lesson file: cannot save the end of the lesson "
              "to the lesson file '"
                  + r.file.string() + "': it is in use by another program");
}

TEST(LessonWindow, ClosingTheWindowClosesTheOpenQuestionAndLeavesTheBaseIdle)
{
    LessonWindowRig r;
    ASSERT_TRUE(r.window->Start());
    RunSteps(r, {"Space", "press 12ABCD a", "poll 1"});
    // A vote still in the base at the close is kept too.
    r.rig.base.Press(lesson::Bob, 'b');
    r.rig.recorder.Clear();
    EXPECT_TRUE(r.view.Close(CloseOrigin::WindowSystem));
    EXPECT_TRUE(r.window->Finished());
    EXPECT_TRUE(r.window->Kept());
    EXPECT_FALSE(r.view.TimerOn(tmrPoll));
    EXPECT_TRUE(r.desktop.Boxes().empty());

    const Lesson file = r.FileLesson();
    ASSERT_EQ(file.questions.size(), 1u);
    ASSERT_EQ(file.questions[0].rounds.size(), 1u);
    EXPECT_TRUE(file.questions[0].rounds[0].closed);
    EXPECT_EQ(file.questions[0].rounds[0].votes.size(), 2u);
    EXPECT_TRUE(file.ended);
    EXPECT_EQ(r.rig.base.LcdLines()[0], "Ombrivote System");
    EXPECT_FALSE(r.rig.base.Polling());
    const auto frames = r.rig.Frames(testing::ResetVotingFrame.size());
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back(), testing::ResetVotingFrame);

    // After the close the window acts on nothing.
    EXPECT_FALSE(r.view.PressLetter('R'));
    EXPECT_TRUE(r.view.Close(CloseOrigin::Program));
    EXPECT_EQ(r.FileLesson().questions[0].rounds.size(), 1u);
}

// The base's waits deliver the window's events while a step runs (here:
// the close, which takes the votes still in the base and writes the LCD).
// What comes then is done after the step, in its order.
TEST(LessonWindow, KeysAndACloseThatComeDuringAStepAreDoneAfterIt)
{
    LessonWindowRig r;
    ASSERT_TRUE(r.window->Start());
    RunSteps(r, {"Space", "press 12ABCD a", "poll 1"});
    bool nested = false;
    r.rig.time.Soon([&] {
        nested = true;
        EXPECT_TRUE(r.view.PressLetter('N'));
        EXPECT_TRUE(r.view.Press({KeyPress::Named::Space}));
        // A poll tick meanwhile is left to the next one.
        EXPECT_TRUE(r.view.Fire(tmrPoll));
    });
    RunSteps(r, {"Space"});
    ASSERT_TRUE(nested) << "no event came during the close";
    RunSteps(
        r, {"lblQuestion=Question 2", "btnOpen=Close (Space)", "press 0A1B2C b", "poll 1", "lblCount=1 of 2 answered"});
    Lesson file = r.FileLesson();
    ASSERT_EQ(file.questions.size(), 2u);
    ASSERT_EQ(file.questions[0].rounds.size(), 1u);
    EXPECT_TRUE(file.questions[0].rounds[0].closed);
    EXPECT_EQ(file.questions[0].rounds[0].votes.size(), 1u);
    EXPECT_EQ(file.questions[1].rounds.at(0).votes.size(), 1u);

    // A close during a step: refused then, done once the step is over.
    bool refused = false;
    r.rig.time.Soon([&] { refused = !r.view.Close(CloseOrigin::WindowSystem); });
    RunSteps(r, {"Space"});
    EXPECT_TRUE(refused);
    EXPECT_TRUE(r.window->Finished());
    EXPECT_FALSE(r.view.Shown());
    file = r.FileLesson();
    EXPECT_TRUE(file.ended);
    EXPECT_TRUE(file.questions[1].rounds.at(0).closed);
}

// The window's title names the class, first, as a taskbar shows the start
// of it, and says when the votes come from the demo's simulated base.
TEST(LessonWindow, TheTitleNamesTheClassAndTheDemoBase)
{
    const struct {
        const char* className;
        bool demo;
        const char* title;
    } cases[] = {
        {"7b", false, "7b \u2013 Ombrivote lesson"},
        {"", false, "Ombrivote lesson"},
        {"Demo class", true, "Demo class on the demo base \u2013 Ombrivote lesson"},
        {"", true, "Demo base \u2013 Ombrivote lesson"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Lesson lesson = ClassLesson();
        lesson.className = c.className;
        LessonWindowRig r(lesson);
        r.window->SetOnDemoBase(c.demo);
        ASSERT_TRUE(r.window->Start());
        EXPECT_EQ(r.view.Caption(), c.title);
    }
}

// 29 remotes not on the roster: the first few named, the rest counted, so
// that the red list keeps to its place.
TEST(LessonWindow, RemotesNotOnTheRosterBeyondTheirRoomAreCounted)
{
    LessonWindowRig r;
    ASSERT_TRUE(r.window->Start());
    RunSteps(r, {"Space"});
    for (std::uint32_t remote = 0x010200; remote < 0x010200 + 29; ++remote) {
        ASSERT_TRUE(r.rig.base.Press(remote, 'a'));
        r.Polls(1);
    }
    const std::string said = r.view.Text(lblUnknown);
    EXPECT_TRUE(said.starts_with("Not on the roster: 01020003, 01020102, ")) << said;
    EXPECT_TRUE(said.ends_with(" and 24 more")) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), ','), 4) << said;
    EXPECT_TRUE(r.view.Visible(lblUnknown));
}

// Esc that leaves the title or the name typed for registration is the
// box's: registration mode and the projector view stay; Esc again leaves
// registration mode.
TEST(LessonWindow, EscThatLeavesATextBoxLeavesOnlyTheBox)
{
    LessonWindowRig r;
    ASSERT_TRUE(r.window->Start());
    RunSteps(r, {"G", "lblRegPrompt shown", "txtRegName shown"});
    r.view.Type(registration::txtRegName, "Cleo");
    EXPECT_FALSE(r.view.EscapeFrom(registration::txtRegName));
    RunSteps(r, {"lblRegPrompt shown", "txtRegName=Cleo"});
    EXPECT_FALSE(r.view.EscapeFrom(txtTitle));
    RunSteps(r, {"lblRegPrompt shown", "Esc", "lblRegPrompt hidden"});
}

// The window takes the letters of its table of keys and leaves every other
// letter to the toolkit (a button's mnemonic, say).
TEST(LessonWindow, TheCountdownFromTheKeysAndTheButtons)
{
    const struct {
        const char* what;
        std::vector<std::string> steps;
    } cases[] = {
        {"before the open, +15 s sets the time limit and H takes it away",
         {"lblState=Not open yet", "btnStopCountdown=No time limit (H)", "btnStopCountdown disabled", "P",
          "lblState=Not open yet \u00b7 time limit 0:15", "click btnMoreTime",
          "lblState=Not open yet \u00b7 time limit 0:30", "btnStopCountdown enabled", "H", "lblState=Not open yet",
          "btnStopCountdown disabled"}},
        {"the time left in the state, 15 s more and the countdown stopped",
         {"P", "P", "Space", "lblState=Open: 0:30 left", "btnStopCountdown=Stop countdown (H)",
          "btnStopCountdown enabled", "btnMoreTime enabled", "poll 5", "lblState=Open: 0:29 left", "P",
          "lblState=Open: 0:44 left", "click btnStopCountdown", "btnOpen=Close (Space)", "btnMoreTime disabled",
          "btnStopCountdown disabled", "lblState=Open for 0:01", "P",
          "lblStatus=No countdown runs: a time limit is set before the question opens.", "btnOpen=Close (Space)"}},
        {"at zero the question closes as Space closes it, with the vote pressed before",
         {"P", "Space", "press 12ABCD a", "poll 80", "btnOpen=Open question 2 (Space)", "lblCount=1 of 2 answered",
          "chtAnswers shown", "lblStatus=Time is up: question 1 closed.", "btnStopCountdown=No time limit (H)",
          "btnMoreTime enabled"}},
        {"a re-vote counts down again", {"P", "Space", "poll 80", "R", "lblState=Re-vote 1: 0:15 left"}},
        {"without a limit there is no countdown",
         {"Space", "poll 10", "lblState=Open for 0:02", "H", "lblStatus=No countdown runs."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LessonWindowRig r;
        ASSERT_TRUE(r.window->Start());
        RunSteps(r, c.steps);
    }
}

TEST(LessonWindow, TheLettersOfTheTableOfKeysAreTheWindowsAndNoOthers)
{
    LessonWindowRig r;
    int soFar = 0;
    int exports = 0;
    r.window->SetCompanions([&soFar] { ++soFar; }, [&exports] { ++exports; });
    ASSERT_TRUE(r.window->Start());
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        SCOPED_TRACE(std::string(1, letter));
        const KeyPress press{KeyPress::Named::Letter, letter};
        EXPECT_EQ(r.view.Press(press), FindLessonWindowKey(press) != nullptr);
    }
    EXPECT_EQ(soFar, 1);
    EXPECT_EQ(exports, 1);
}

TEST(LessonWindow, WithoutABaseNothingIsShown)
{
    LessonWindowRig r(ClassLesson(), false);
    EXPECT_FALSE(r.window->Start());
    EXPECT_FALSE(r.view.Shown());
    EXPECT_FALSE(r.view.TimerOn(tmrPoll));
}

}  // namespace
}  // namespace ombrivote
