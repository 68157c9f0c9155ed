// The lesson engine on a simulated base, on virtual time, writing a real
// lesson file: lessons run from scripts and checked from the file; reports
// only after the commit; the LCD; the base lost and back; a commit that
// fails and is retried.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "lesson/lesson_engine.h"
#include "lesson/lesson_store.h"
#include "program/catalogue.h"
#include "tests/lesson/lesson_rig.h"
#include "tests/lesson/result_rows.h"
#include "tests/support/base_frames.h"
#include "tests/support/sim_rig.h"

namespace ombrivote::lesson {
namespace {

// Runs whole lessons through the engine on virtual time and compares what it left behind in the
// lesson file, the report lines and the simulated LCD. A test typically builds a LessonRig, starts
// the engine, and then gives presses, polls and teacher commands as script steps. A press reaches
// the engine only at a later poll, so the order of presses, polls and commands decides which
// question a vote belongs to. Later tests take the base away or lock the file, and check that the
// lesson goes on and that votes are neither lost nor counted twice.
TEST(LessonEngine, LessonsRunFromScripts)
{
    // A row is the voter, one mark for each question, right/answered, and presence. In the first
    // case Ann's remote 12ABCD sends a, then b, and the key is B, so her row is "B+ 1/1". Bob's c
    // gives "Cx 0/1", and his b after the close raises between to 1 without touching his row. The
    // steps name a remote by three bytes and the rows by four, the last being the XOR of the
    // others: 12 ^ AB ^ CD = 74.
    const struct {
        const char* what;
        bool anonymous;
        std::vector<std::string> steps;
        std::vector<std::string> rows;  // from the file
        std::size_t between;            // votes kept between questions
    } cases[] = {
        {"last vote before the close counts; a vote after it is between questions",
         false,
         {"open", "press 12ABCD a", "poll 1", "press 12ABCD b", "press 0A1B2C c", "poll 2", "close", "press 0A1B2C b",
          "poll 2", "key B"},
         {"12ABCD74 B+ 1/1 present", "0A1B2C3D Cx 0/1 present"},
         1},
        {"the first rule, set before the open",
         false,
         {"rule first", "key A", "open", "press 12ABCD a", "poll 1", "press 12ABCD b", "poll 1", "close"},
         {"12ABCD74 A+ 1/1 present", "0A1B2C3D - 0/0 absent"},
         0},
        {"votes before the first open are kept between questions",
         false,
         {"press 12ABCD a", "press 0A1B2C a", "poll 1", "open", "press 0A1B2C d", "close", "key D"},
         {"12ABCD74 - 0/0 absent", "0A1B2C3D D+ 1/1 present"},
         2},
        {"a re-vote: the last round scores",
         false,
         {"open", "press 12ABCD a", "press 0A1B2C a", "poll 1", "close", "refused open", "reopen", "press 12ABCD c",
          "poll 1", "close", "key C"},
         {"12ABCD74 C+ 1/1 present", "0A1B2C3D - 0/0 absent"},
         0},
        {"the key changed after the close and an unknown remote",
         false,
         {"open", "press 010203 e", "press 12ABCD a", "poll 1", "close", "key A", "key E", "next", "open",
          "press 010203 a", "close", "key A"},
         {"12ABCD74 Ax- 0/1 present", "0A1B2C3D -- 0/0 absent", "01020300 E+A+ 2/2 present"},
         0},
        {"refusals: next before an open, close without an open question",
         false,
         {"refused next", "refused close", "refused reopen", "open", "refused open", "close", "next", "refused close"},
         {"12ABCD74 - 0/0 absent", "0A1B2C3D - 0/0 absent"},
         0},
        {"anonymous: one pseudonym per remote, the last vote counts",
         true,
         {"open", "press 12ABCD a", "press 0A1B2C a", "poll 1", "press 12ABCD b", "poll 1", "close", "key B"},
         {"anon-* B+ 1/1 present", "anon-* Ax 0/1 present"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LessonRig lesson(ClassLesson(c.anonymous));
        ASSERT_TRUE(lesson.engine->Start());
        RunScript(lesson, c.steps);
        // Read back from the file, so the rows show what was saved and not only what the engine
        // remembers.
        const Lesson file = lesson.FileLesson();
        std::vector<std::string> rows = testing::ResultRows(file);
        if (c.anonymous) {
            // Pseudonyms are random: compare them by shape.
            for (std::string& row : rows) {
                // With a start position of 0, rfind matches only at the very beginning of the row.
                EXPECT_EQ(row.rfind("anon-", 0), 0u) << row;
                // Everything from the first space on is kept, so a random name followed by " B+
                // 1/1 present" becomes "anon-* B+ 1/1 present".
                row = "anon-*" + row.substr(row.find(' '));
            }
        }
        // The order of the rows is compared too, for the pseudonyms as well.
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(file.betweenQuestions.size(), c.between);
        // The engine's model in memory and the saved lesson must give the same results, or the
        // teacher would see other scores than the file holds.
        EXPECT_EQ(testing::ResultRows(lesson.engine->Model()), testing::ResultRows(file));
        EXPECT_FALSE(lesson.countedBeforeCommit);
    }
}

TEST(LessonEngine, AnAnonymousFileHoldsNoRemoteIDsOrNames)
{
    LessonRig lesson(ClassLesson(true));
    ASSERT_TRUE(lesson.engine->Start());
    RunScript(lesson, {"open", "press 12ABCD a", "press 0A1B2C b", "poll 1", "press 12ABCD c", "poll 1", "close"});
    const Lesson file = lesson.FileLesson();
    // A re-vote is stored as a further vote and does not replace the first: 12ABCD a, 0A1B2C b and
    // 12ABCD c make three.
    ASSERT_EQ(file.questions.at(0).rounds.at(0).votes.size(), 3u);
    const auto& votes = file.questions[0].rounds[0].votes;
    for (const Vote& vote : votes)
        EXPECT_EQ(vote.remoteID, 0);
    // Votes 0 and 2 come from the same remote and vote 1 from the other, so a pseudonym must stay
    // the same within the lesson and differ between remotes.
    EXPECT_EQ(votes[0].voter, votes[2].voter);
    EXPECT_NE(votes[0].voter, votes[1].voter);
    EXPECT_TRUE(file.roster.empty());
    std::ifstream in(lesson.File(), std::ios::binary);
    // Committed rows can still be in the write-ahead log and not yet in the main file, so the
    // bytes of both are searched.
    std::ifstream wal(fs::path(lesson.File()) += "-wal", std::ios::binary);
    std::stringstream bytes;
    // If the log is absent or empty, inserting its buffer sets failbit on the string stream. That
    // has no effect here, because it is the last insertion and str() ignores the state.
    bytes << in.rdbuf() << wal.rdbuf();
    // This search finds IDs written as text; the check that remoteID is 0 covers those stored as
    // numbers.
    for (const char* text : {"12ABCD74", "0A1B2C3D", "Ann", "Bob"})
        EXPECT_EQ(bytes.str().find(text), std::string::npos) << text;
}

TEST(LessonEngine, ReportsSayWhatWasCountedAfterTheCommit)
{
    LessonRig lesson;
    ASSERT_TRUE(lesson.engine->Start());
    // The second poll brings two votes and the third only Bob's re-vote, hence "2 counted" and
    // then "1 counted". The close reports 2 answered, not 3, because it counts voters and not
    // votes. Round 2 starts again from nothing.
    RunScript(lesson, {"press 12ABCD a", "poll 1", "open", "press 12ABCD a", "press 0A1B2C b", "poll 1",
                       "press 0A1B2C c", "poll 1", "close", "reopen", "press 0A1B2C a", "poll 1", "close"});
    EXPECT_EQ(lesson.lines, (std::vector<std::string>{
                                "between questions: 1 kept, not counted",
                                "question 1 open",
                                "question 1: 2 counted",
                                "question 1: 1 counted",
                                "question 1 closed: 2 answered",
                                "question 1 round 2 open",
                                "question 1 round 2: 1 counted",
                                "question 1 round 2 closed: 1 answered",
                            }));
    EXPECT_FALSE(lesson.countedBeforeCommit);
}

// The LCD's two lines as the simulated base shows them: "line 1|line 2".
std::string LcdText(testing::SimRig& rig)
{
    const auto lines = rig.base.LcdLines();
    return lines[0] + "|" + lines[1];
}

TEST(LessonEngine, TheLcdShowsTheStateAtMostOnceASecond)
{
    LessonRig lesson;
    testing::SimRig& rig = lesson.rig;
    ASSERT_TRUE(lesson.engine->Start());
    auto lcd = [&] { return LcdText(rig); };
    // Both lines come back padded with spaces to 16 characters, so the expected texts carry the
    // padding.
    EXPECT_EQ(lcd(), "Vote w/ Clicker |to show ID      ");
    ASSERT_TRUE(lesson.engine->OpenQuestion());
    EXPECT_EQ(lcd(), "Question 1 open |0 answers       ");

    // A vote every poll for 3 s: the count is written at most once a second,
    // and only its line (line 1 stays as it is, so the poll waits half as
    // long for the LCD).
    rig.recorder.Clear();
    // 15 polls of 200 ms make the 3 s, and each brings a vote from a new remote, so the count is
    // out of date at every poll.
    for (std::uint32_t k = 1; k <= 15; ++k) {
        lesson.Press(0x100000 + k, 'a');
        lesson.Polls(1);
    }
    std::vector<double> lcdWrites;
    int line1Writes = 0;
    for (const auto& write : rig.recorder.Writes()) {
        if (write.bytes.size() > 2 && write.bytes[2] == 0x14)
            lcdWrites.push_back(write.atMs);
        line1Writes += write.bytes.size() > 2 && write.bytes[2] == 0x13;
    }
    // With fewer than two writes the loop below would compare nothing and pass without having
    // tested the interval.
    ASSERT_GE(lcdWrites.size(), 2u);
    for (std::size_t k = 1; k < lcdWrites.size(); ++k)
        EXPECT_GE(lcdWrites[k] - lcdWrites[k - 1], LessonEngine::LcdIntervalMs);
    EXPECT_EQ(line1Writes, 0);
    // Six polls are 1.2 s, longer than the interval, so a count held back by the limit must be on
    // the LCD by now.
    lesson.Polls(6);
    EXPECT_EQ(lcd(), "Question 1 open |15 answers      ");

    // State changes made by the teacher show at once: no poll runs between these commands and the
    // checks after them.
    ASSERT_TRUE(lesson.engine->CloseQuestion());
    EXPECT_EQ(lcd(), "Q 1 closed      |15 answers      ");
    ASSERT_TRUE(lesson.engine->NextQuestion());
    EXPECT_EQ(lcd(), "Vote w/ Clicker |to show ID      ");
    // The end of the lesson puts the base's own text back on the LCD, stops the polling and marks
    // the file as ended.
    ASSERT_TRUE(lesson.engine->Finish());
    EXPECT_EQ(lcd(), "Ombrivote System|    USB Base    ");
    EXPECT_FALSE(rig.base.Polling());
    EXPECT_TRUE(lesson.FileLesson().ended);
}

// The countdown's lines among the engine's reports.
std::vector<std::string> CountdownLines(const std::vector<std::string>& lines)
{
    // The lines are picked by their wording. "question 1: 0:03 left" is taken, while "question 1
    // closed: 0 answered" is not, so a close by the teacher leaves no line here.
    std::vector<std::string> picked;
    for (const std::string& line : lines)
        if (line.find(" left") != std::string::npos || line.find("time is up") != std::string::npos
            || line.find("countdown") != std::string::npos)
            picked.push_back(line);
    return picked;
}

TEST(LessonEngine, ACountdownClosesTheQuestionAtZero)
{
    // Five polls make a second. With "time 3", 15 polls reach zero: the lines say 0:03, 0:02 and
    // 0:01, and then the question closes. With "time 2", five polls bring it to 0:01, "add" makes
    // that 0:16, and five more give 0:15 before "stop". Steps that start with "refused" expect the
    // engine to turn the command down, as it does for add and stop when no countdown runs.
    const struct {
        const char* what;
        // Used when the question has no limit of its own: with 60 here and "time 1" the question
        // closes after one second, and "time -" gives the lesson's value back its effect. Without
        // either limit there is no countdown.
        std::optional<int> lessonDefault;
        std::vector<std::string> steps;
        std::vector<std::string> lines;  // the countdown's
        bool openAtEnd;
    } cases[] = {
        {"the question's own limit, a line a second",
         std::nullopt,
         {"time 5", "open", "poll 12"},
         {"question 1: 0:05 left", "question 1: 0:04 left", "question 1: 0:03 left"},
         true},
        {"closed at zero",
         std::nullopt,
         {"time 3", "open", "poll 15"},
         {"question 1: 0:03 left", "question 1: 0:02 left", "question 1: 0:01 left",
          "time is up: question 1 closed, 0 answered"},
         false},
        {"the lesson's default",
         2,
         {"open", "poll 10"},
         {"question 1: 0:02 left", "question 1: 0:01 left", "time is up: question 1 closed, 0 answered"},
         false},
        {"the question's own limit before the lesson's",
         60,
         {"time 1", "open", "poll 5"},
         {"question 1: 0:01 left", "time is up: question 1 closed, 0 answered"},
         false},
        {"no limit: no countdown", std::nullopt, {"open", "poll 30", "refused add", "refused stop"}, {}, true},
        {"a limit taken away: the lesson's again",
         1,
         {"time 1", "time -", "open", "poll 5"},
         {"question 1: 0:01 left", "time is up: question 1 closed, 0 answered"},
         false},
        {"15 s more, then stopped: the question stays open",
         std::nullopt,
         {"time 2", "open", "poll 5", "add", "poll 5", "stop", "poll 100", "refused stop", "refused add"},
         {"question 1: 0:02 left", "question 1: 0:01 left", "question 1: 0:16 left", "question 1: 0:15 left",
          "question 1: countdown stopped, the question stays open"},
         true},
        {"closed by the teacher: the countdown ends with it",
         std::nullopt,
         {"time 5", "open", "poll 5", "close", "poll 30"},
         {"question 1: 0:05 left", "question 1: 0:04 left"},
         false},
        {"a re-vote counts down again from the whole limit",
         std::nullopt,
         {"time 1", "open", "poll 5", "reopen", "poll 4"},
         {"question 1: 0:01 left", "time is up: question 1 closed, 0 answered", "question 1 round 2: 0:01 left"},
         true},
        {"the next question runs its own",
         1,
         {"time 2", "open", "poll 1", "next", "open", "poll 5"},
         {"question 1: 0:02 left", "question 2: 0:01 left", "time is up: question 2 closed, 0 answered"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The default has to be in the lesson before the rig builds the engine from it, so each
        // case gets a lesson of its own.
        Lesson started = ClassLesson();
        started.defaultSeconds = c.lessonDefault;
        LessonRig lesson(started);
        ASSERT_TRUE(lesson.engine->Start());
        RunScript(lesson, c.steps);
        EXPECT_EQ(CountdownLines(lesson.lines), c.lines);
        EXPECT_EQ(lesson.engine->QuestionOpen(), c.openAtEnd);
        // A closed question must not keep a countdown, whether the teacher or the clock closed it.
        // An open one may have none either, as after "stop", so only the closed cases are checked.
        if (!c.openAtEnd)
            EXPECT_FALSE(lesson.engine->SecondsLeft());
    }
}

TEST(LessonEngine, AVotePressedBeforeZeroCountsAndOneAfterDoesNot)
{
    LessonRig lesson;
    ASSERT_TRUE(lesson.engine->Start());
    // Ann presses just before zero, Bob just after the close.
    RunScript(lesson, {"time 3", "key A", "open"});
    // Taken right after the open, so it marks the moment the 3 s limit runs out.
    const double zeroMs = lesson.rig.time.NowMs() + 3000;
    // Stops while the next poll would reach or pass zero: at 200 ms a poll, the loop ends with at
    // most 200 ms left and the question still open.
    while (lesson.rig.time.NowMs() + LessonEngine::PollIntervalMs < zeroMs)
        lesson.Polls(1);
    ASSERT_TRUE(lesson.engine->QuestionOpen());
    // The time left is rounded up, so a last fraction of a second still reads 1 and not 0.
    EXPECT_EQ(lesson.engine->SecondsLeft(), 1);
    // This one poll both brings Ann's vote and passes zero. The engine has to take in the votes
    // before it closes the question, or her answer would land between questions.
    RunScript(lesson, {"press 12ABCD a", "poll 1"});
    ASSERT_FALSE(lesson.engine->QuestionOpen());
    // The question is closed by now, so Bob's vote is kept in betweenQuestions and his row stays
    // absent.
    RunScript(lesson, {"press 0A1B2C a", "poll 2"});
    const Lesson file = lesson.FileLesson();
    EXPECT_EQ(testing::ResultRows(file),
              (std::vector<std::string>{"12ABCD74 A+ 1/1 present", "0A1B2C3D - 0/0 absent"}));
    EXPECT_EQ(file.betweenQuestions.size(), 1u);
    ASSERT_TRUE(file.questions.at(0).rounds.at(0).closed);
    EXPECT_EQ(CountdownLines(lesson.lines).back(), "time is up: question 1 closed, 1 answered");
}

TEST(LessonEngine, TheLcdShowsTheCountdownOnceASecondWithTheCount)
{
    LessonRig lesson;
    testing::SimRig& rig = lesson.rig;
    ASSERT_TRUE(lesson.engine->Start());
    auto lcd = [&] { return LcdText(rig); };
    RunScript(lesson, {"time 70", "open"});
    EXPECT_EQ(lcd(), "Q 1  1:10 left  |0 answers       ");
    // A vote every poll: both lines change each second, never more often.
    rig.recorder.Clear();
    for (std::uint32_t k = 1; k <= 15; ++k) {
        lesson.Press(0x100000 + k, 'a');
        lesson.Polls(1);
    }
    // The two lines are timed apart from each other, because the limit holds for each line and
    // both may be written in the same second.
    std::vector<double> line1Writes, line2Writes;
    for (const auto& write : rig.recorder.Writes()) {
        if (write.bytes.size() > 2 && write.bytes[2] == 0x13)
            line1Writes.push_back(write.atMs);
        if (write.bytes.size() > 2 && write.bytes[2] == 0x14)
            line2Writes.push_back(write.atMs);
    }
    ASSERT_GE(line1Writes.size(), 2u);
    for (const std::vector<double>* writes : {&line1Writes, &line2Writes})
        for (std::size_t k = 1; k < writes->size(); ++k)
            EXPECT_GE((*writes)[k] - (*writes)[k - 1], LessonEngine::LcdIntervalMs);
    // At the next tick the LCD shows the time the engine reports, and the
    // count with it.
    lesson.Polls(6);
    // The expected text is built from the engine's own time left, so the test does not depend on
    // the exact moment of the last LCD write.
    const std::string line1 = "Q 1  " + CountdownText(lesson.engine->SecondsLeft().value_or(-1)) + " left";
    // 15 and 6 polls are 4.2 s, which leaves about 66 of the 70 s. The fallback of 70 makes the
    // check fail if no countdown is running.
    EXPECT_LT(lesson.engine->SecondsLeft().value_or(70), 68);
    // "Q 1  1:06 left" has 14 characters, so two spaces fill the line to 16.
    EXPECT_EQ(lcd(), line1 + std::string(16 - line1.size(), ' ') + "|15 answers      ");
    // Stopping puts the plain open line back at once, without waiting for a poll, and leaves the
    // count alone.
    ASSERT_TRUE(lesson.engine->StopCountdown());
    EXPECT_EQ(lcd(), "Question 1 open |15 answers      ");
}

TEST(LessonEngine, CountdownTextsFitTheLcd)
{
    // The line gives way step by step to stay within 16 characters. For question 123 at 10:00, two
    // spaces after the number would make 17, so one is dropped. For 1234 even one space makes 17,
    // so " left" goes. For 1234567890 the number and the time alone need 18, so the number goes
    // and "59:59 left" remains. Minutes are not carried into hours: 3600 s is "60:00".
    const struct {
        int question;
        int seconds;
        const char* time;
        const char* line1;
    } cases[] = {
        {3, 12, "0:12", "Q 3  0:12 left"},       {3, 5, "0:05", "Q 3  0:05 left"},
        {12, 60, "1:00", "Q 12  1:00 left"},     {7, 600, "10:00", "Q 7  10:00 left"},
        {123, 600, "10:00", "Q 123 10:00 left"}, {1234, 600, "10:00", "Q 1234 10:00"},
        {99999, 3600, "60:00", "Q 99999 60:00"}, {1234567890, 3599, "59:59", "59:59 left"},
        {1, 0, "0:00", "Q 1  0:00 left"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line1);
        EXPECT_EQ(CountdownText(c.seconds), c.time);
        const std::string line = LcdCountdownLine(c.question, c.seconds);
        EXPECT_EQ(line, c.line1);
        EXPECT_LE(line.size(), 16u);
    }
    // Only a count of exactly 1 takes the singular; 0 is written as "0 answers".
    for (const auto& [answers, line] : std::vector<std::pair<int, std::string>>{
             {0, "0 answers"}, {1, "1 answer"}, {27, "27 answers"}, {999, "999 answers"}}) {
        EXPECT_EQ(LcdAnswersLine(answers), line);
        EXPECT_LE(LcdAnswersLine(answers).size(), 16u);
    }
}

// The demo's class answers when the LCD says a question is open: in the
// teacher's language and while a countdown runs too.
TEST(LessonEngine, TheLcdLinesOfAnOpenQuestionAreToldApartInEveryLanguage)
{
    for (const char* language : {"en", "fr", "de", "es"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(UseLanguage(language));
        // The numbers differ in length so that the shortened forms are tried too: 12345 with 3600
        // s leaves no room for " left" and must still read as open.
        for (const int question : {3, 100, 12345}) {
            EXPECT_TRUE(LcdShowsOpenQuestion(LcdQuestionLine(question, true))) << LcdQuestionLine(question, true);
            EXPECT_FALSE(LcdShowsOpenQuestion(LcdQuestionLine(question, false))) << LcdQuestionLine(question, false);
            for (const int seconds : {5, 60, 599, 3600})
                EXPECT_TRUE(LcdShowsOpenQuestion(LcdCountdownLine(question, seconds))) << question << " " << seconds;
        }
        for (const std::string& closed :
             {LcdAnswersLine(27), std::string("Vote w/ Clicker"), std::string("to show ID"), std::string()})
            EXPECT_FALSE(LcdShowsOpenQuestion(closed)) << closed;
    }
    // The language is shared by the whole program, so it is set back to English for the literals
    // below and for tests that run later.
    UseLanguage("en");
    EXPECT_TRUE(LcdShowsOpenQuestion("Question 3 open"));
    EXPECT_TRUE(LcdShowsOpenQuestion("Q 100 open"));
    EXPECT_TRUE(LcdShowsOpenQuestion("Q 3  0:12 left"));
    // As the base holds the line: padded to the LCD's width.
    EXPECT_TRUE(LcdShowsOpenQuestion("Question 3 open "));
    // This starts like "Q 3  0:12 left", so the beginning of the line alone cannot decide.
    EXPECT_FALSE(LcdShowsOpenQuestion("Q 3 closed"));
}

TEST(LessonEngine, QuestionNumbersBeyondTheLcdWidthAreShortened)
{
    Lesson started = ClassLesson();
    LessonRig lesson(started);
    ASSERT_TRUE(lesson.engine->Start());
    // NextQuestion is accepted while the question is still open, so 99 rounds of open and next
    // lead to question 100 without a close.
    for (int n = 1; n < 100; ++n) {
        ASSERT_TRUE(lesson.engine->OpenQuestion());
        ASSERT_TRUE(lesson.engine->NextQuestion());
    }
    ASSERT_TRUE(lesson.engine->OpenQuestion());
    // "Question 100 open" would take 17 characters, one more than the LCD has, so the short form
    // is used.
    EXPECT_EQ(lesson.rig.base.LcdLines()[0], "Q 100 open      ");
}

TEST(LessonEngine, AnUnpluggedBaseIsLookedForEverySecondAndTheQuestionGoesOn)
{
    LessonRig lesson;
    testing::SimRig& rig = lesson.rig;
    ASSERT_TRUE(lesson.engine->Start());
    RunScript(lesson, {"open", "press 12ABCD a", "poll 1"});
    rig.base.Unplug();
    // A single poll is enough to notice an unplugged base; a silent one takes several, as a later
    // test shows.
    lesson.Polls(1);
    EXPECT_TRUE(lesson.engine->BaseAway());
    EXPECT_TRUE(lesson.engine->QuestionOpen());
    ASSERT_FALSE(lesson.lines.empty());
    EXPECT_EQ(lesson.lines.back(), "the base was unplugged; the lesson stays open, looking for the base every second");

    // Counted from here, so that the looks made at the start and at the unplugging are left out.
    const std::size_t enumerations = rig.recorder.Enumerations();
    lesson.Polls(25);  // 5 s
    const std::size_t looks = rig.recorder.Enumerations() - enumerations;
    // One look a second gives five in 5 s; one more or less is allowed for where the first and
    // last fall.
    EXPECT_GE(looks, 4u);
    EXPECT_LE(looks, 6u);
    // Said once, not at every look.
    EXPECT_EQ(std::count_if(lesson.lines.begin(), lesson.lines.end(),
                            [](const std::string& line) { return line.find("unplugged") != std::string::npos; }),
              1);

    rig.base.Replug();
    // 1.2 s, enough to include the next look, which comes at most a second later.
    lesson.Polls(6);
    EXPECT_FALSE(lesson.engine->BaseAway());
    EXPECT_TRUE(rig.base.Polling());
    RunScript(lesson, {"press 0A1B2C b", "press 12ABCD c", "poll 1", "close"});
    EXPECT_EQ(std::count(lesson.lines.begin(), lesson.lines.end(), "the base is back; the lesson goes on"), 1);
    // No key was set, so the answers are marked "o", neither right nor wrong, and score 0/1.
    EXPECT_EQ(testing::ResultRows(lesson.FileLesson()),
              (std::vector<std::string>{"12ABCD74 Co 0/1 present", "0A1B2C3D Bo 0/1 present"}));
    // Ann's a from before the unplugging, her c and Bob's b from after it: the open round carried
    // on across the gap.
    EXPECT_EQ(lesson.VotesInFile(), 3u);
    // The LCD follows the lesson again after the base has come back.
    EXPECT_EQ(rig.base.LcdLines()[0], "Q 1 closed      ");
}

TEST(LessonEngine, ASilentBaseIsReportedAndItsVotesComeOnceItAnswers)
{
    LessonRig lesson;
    testing::SimRig& rig = lesson.rig;
    ASSERT_TRUE(lesson.engine->Start());
    RunScript(lesson, {"open", "press 12ABCD a", "poll 1"});
    // The base stays plugged in but its vote packets are lost, so the engine can tell only from
    // the missing answers. Bob presses during this time.
    rig.base.LoseNextVotePackets(8);
    lesson.Press(Bob, 'b');
    // Exactly the number of silent polls after which the engine gives the base up.
    lesson.Polls(LessonEngine::SilentPollsLost);
    EXPECT_TRUE(lesson.engine->BaseAway());
    EXPECT_EQ(lesson.lines.back(),
              "the base does not answer; the lesson stays open, looking for the base every second");
    // One second of polls, enough for the next look to find the base again and for Bob's vote to
    // arrive.
    lesson.Polls(5);
    EXPECT_FALSE(lesson.engine->BaseAway());
    EXPECT_EQ(lesson.lines.back(), "question 1: 1 counted");
    RunScript(lesson, {"close"});
    // One vote from Ann and one from Bob: the lost packets neither cost a vote nor saved one
    // twice.
    EXPECT_EQ(lesson.VotesInFile(), 2u);
}

TEST(LessonEngine, AFailedCommitKeepsTheVotesAndRetriesEveryPoll)
{
    LessonRig lesson;
    ASSERT_TRUE(lesson.engine->Start());
    RunScript(lesson, {"open", "press 12ABCD a", "poll 1"});
    // From here until Release the engine's commits fail, because the lesson file is locked for
    // writing.
    WriteLockedElsewhere other(lesson.File());

    const std::size_t linesBefore = lesson.lines.size();
    // The failure is reported once, when the first vote is held. The vote of 010203 joins it
    // without a new line, so the report still says 1 vote while two are held.
    RunScript(lesson, {"press 0A1B2C b", "poll 1", "press 010203 c", "poll 2"});
    EXPECT_EQ(lesson.engine->VotesHeld(), 2u);
    ASSERT_EQ(lesson.lines.size(), linesBefore + 1);
    EXPECT_EQ(lesson.lines.back(), "cannot save the votes to the lesson file '" + lesson.File().string() +
                                       "': it is in use by another program; 1 vote kept in memory, saved again at "
                                       "every poll");
    // Held votes are not in the count yet; only Ann's saved vote is.
    EXPECT_EQ(lesson.engine->AnswersInOpenRound(), 1);

    other.Release();
    lesson.Polls(1);
    EXPECT_EQ(lesson.engine->VotesHeld(), 0u);
    // The one extra step skips the failure line already checked. What follows must be the notice
    // that the votes are saved and then their count, in that order.
    EXPECT_EQ(std::vector<std::string>(lesson.lines.begin() + static_cast<std::ptrdiff_t>(linesBefore) + 1,
                                       lesson.lines.end()),
              (std::vector<std::string>{"the 2 votes kept in memory are saved in the lesson file now",
                                        "question 1: 2 counted"}));
    // One answer saved before the lock and the two that were held.
    EXPECT_EQ(lesson.engine->AnswersInOpenRound(), 3);
    EXPECT_EQ(lesson.VotesInFile(), 3u);
    EXPECT_FALSE(lesson.countedBeforeCommit);
}

// The teacher's commands given while the file cannot be written are done
// at once, kept in order with the votes and saved with them: the votes
// given after the close stay out of question 1, and its key is saved.
TEST(LessonEngine, CommandsThatCannotBeSavedAreKeptInOrderWithTheVotes)
{
    LessonRig lesson;
    ASSERT_TRUE(lesson.engine->Start());
    RunScript(lesson, {"open", "press 12ABCD a", "poll 1"});
    WriteLockedElsewhere other(lesson.File());

    const std::size_t linesBefore = lesson.lines.size();
    // Unlike a further vote, each command that has to be held repeats the report with the new
    // totals. "question 1 closed: 1 answered" leaves out Bob's b, which is still held and not
    // counted.
    RunScript(lesson, {"press 0A1B2C b", "poll 1", "close", "key B", "next", "open", "press 12ABCD c", "poll 2"});
    const std::string cause =
        "cannot save the votes to the lesson file '" + lesson.File().string() + "': it is in use by another program; ";
    EXPECT_EQ(
        std::vector<std::string>(lesson.lines.begin() + static_cast<std::ptrdiff_t>(linesBefore), lesson.lines.end()),
        (std::vector<std::string>{
            cause + "1 vote kept in memory, saved again at every poll",
            cause + "1 vote and 1 command kept in memory, saved again at every poll",
            "question 1 closed: 1 answered",
            cause + "1 vote and 2 commands kept in memory, saved again at every poll",
            cause + "1 vote and 3 commands kept in memory, saved again at every poll",
            "question 2 open",
        }));
    // The lesson is where the teacher took it; the file is not, yet.
    EXPECT_EQ(lesson.engine->CurrentQuestion(), 2);
    EXPECT_TRUE(lesson.engine->QuestionOpen());
    EXPECT_EQ(lesson.engine->Model().FindQuestion(1)->key.Text(), "B");
    EXPECT_EQ(lesson.engine->VotesHeld(), 2u);
    // The close, the key and the open of question 2. Going to the next question leaves nothing to
    // save, so it is not among them.
    EXPECT_EQ(lesson.engine->ChangesHeld(), 3u);
    {
        // The file still shows the lesson as it was before the lock: question 1 alone, open and
        // without a key.
        const Lesson file = lesson.FileLesson();
        ASSERT_EQ(file.questions.size(), 1u);
        EXPECT_TRUE(file.questions[0].Open());
        EXPECT_TRUE(file.questions[0].key.Empty());
    }
    // Finishing holds two more changes, the close of question 2 and the end of the lesson, which
    // takes the 3 commands to 5.
    EXPECT_FALSE(lesson.engine->Finish()) << "the end cannot be saved either";
    EXPECT_EQ(lesson.lines.back(), cause + "2 votes and 5 commands kept in memory, saved again at every poll");

    other.Release();
    const std::size_t linesAtEnd = lesson.lines.size();
    // Finish can be called again after a failure. The second call saves what is held and adds
    // nothing to it: the report still says 5 commands.
    EXPECT_TRUE(lesson.engine->Finish());
    EXPECT_EQ(lesson.engine->VotesHeld() + lesson.engine->ChangesHeld(), 0u);
    // The counts come after the notice that the votes are saved, and each question gets its own,
    // although all of it was saved together.
    EXPECT_EQ(
        std::vector<std::string>(lesson.lines.begin() + static_cast<std::ptrdiff_t>(linesAtEnd), lesson.lines.end()),
        (std::vector<std::string>{"the 2 votes and 5 commands kept in memory are saved in the lesson file now",
                                  "question 1: 1 counted", "question 2: 1 counted"}));
    EXPECT_FALSE(lesson.countedBeforeCommit);

    const Lesson file = lesson.FileLesson();
    EXPECT_TRUE(file.ended);
    ASSERT_EQ(file.questions.size(), 2u);
    const Question& first = file.questions[0];
    const Question& second = file.questions[1];
    EXPECT_FALSE(first.Open());
    EXPECT_EQ(first.key.Text(), "B");
    ASSERT_EQ(first.rounds.size(), 1u);
    // Bob's b was saved after question 1 had been closed and question 2 opened, yet belongs to
    // question 1, because the held items are saved in the order they came.
    ASSERT_EQ(first.rounds[0].votes.size(), 2u);
    EXPECT_EQ(first.rounds[0].votes[0].code, 1) << "Ann's answer to question 1 is still A";
    EXPECT_EQ(first.rounds[0].votes[1].voter, "0A1B2C3D");
    ASSERT_EQ(second.rounds.size(), 1u);
    EXPECT_TRUE(second.rounds[0].closed) << "closed by the end of the lesson";
    ASSERT_EQ(second.rounds[0].votes.size(), 1u);
    // Ann's c, pressed after the open of question 2; the codes count from 1 for A, so C is 3.
    EXPECT_EQ(second.rounds[0].votes[0].code, 3);
}

TEST(LessonEngine, ALessonTakenUpAgainGoesOnAtItsLastQuestion)
{
    LessonRig first;
    ASSERT_TRUE(first.engine->Start());
    RunScript(first,
              {"open", "press 12ABCD a", "poll 1", "close", "next", "open", "press 12ABCD b", "poll 1", "close"});
    const fs::path file = first.File();
    // The engine goes before the store it works on, and both are gone before the same file is
    // opened again.
    first.engine.reset();
    first.store.reset();

    LessonStore::Result opened = LessonStore::Open(file);
    ASSERT_TRUE(opened.store) << opened.error;
    std::optional<Lesson> loaded = opened.store->Load();
    ASSERT_TRUE(loaded);
    testing::SimRig rig;
    // The wall clock is a constant here; nothing checked below depends on the time of day.
    LessonEngine engine({rig.link, rig.comms, rig.api, rig.time, [&] { return UnixMs{5}; }}, *opened.store,
                        std::move(*loaded), nullptr);
    ASSERT_TRUE(engine.Start());
    // The lesson stands at its last question and not at a new one. Question 2 already had its
    // round, so OpenQuestion refuses it, and the teacher has to go on to question 3 first.
    EXPECT_EQ(engine.CurrentQuestion(), 2);
    EXPECT_FALSE(engine.OpenQuestion());
    ASSERT_TRUE(engine.NextQuestion());
    ASSERT_TRUE(engine.OpenQuestion());
    EXPECT_EQ(engine.CurrentQuestion(), 3);
}

TEST(LessonEngine, PreparedQuestionsAreAskedInTurnAndThenNewOnesAdded)
{
    Lesson lesson = ClassLesson();
    // Numbered from 1 without gaps, each with a text, options, a key and a limit of 10, 20 or 30
    // s, so that a mix-up between questions would show.
    for (int number = 1; number <= 3; ++number) {
        Question question;
        question.number = number;
        question.title = "Prepared " + std::to_string(number);
        question.text = question.title + "\nsecond line";
        question.options = {"yes", "no"};
        question.key = *AnswerKey::Parse("A");
        question.seconds = 10 * number;
        lesson.questions.push_back(question);
    }
    // The rig gets a copy, so lesson still holds the prepared questions for the comparison below.
    LessonRig rig(lesson);
    ASSERT_TRUE(rig.engine->Start());
    EXPECT_EQ(rig.engine->CurrentQuestion(), 1);
    // 2 is passed over; 3, the last prepared, is asked before going on.
    RunScript(rig, {"open", "press 12ABCD a", "poll 1", "close", "next", "next", "refused next", "open", "close",
                    "next", "open", "key B", "close"});
    const Lesson file = rig.FileLesson();
    ASSERT_EQ(file.questions.size(), 4u);
    // Question 2 was passed over and has no round but stays in the file; the fourth was added by
    // the "next" after question 3 had been asked.
    const int rounds[] = {1, 0, 1, 1};
    // Only the three prepared questions have a counterpart in lesson to compare with.
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(file.questions[k].rounds.size(), static_cast<std::size_t>(rounds[k]));
        EXPECT_EQ(file.questions[k].text, lesson.questions[k].text);
        EXPECT_EQ(file.questions[k].options, lesson.questions[k].options);
        EXPECT_EQ(file.questions[k].seconds, lesson.questions[k].seconds);
    }
    // The fourth, added as the lesson went on, is one typed on the spot.
    EXPECT_EQ(file.questions[3].rounds.size(), 1u);
    EXPECT_EQ(file.questions[3].key.Text(), "B");
    EXPECT_TRUE(file.questions[3].text.empty());
    EXPECT_EQ(file.questions[0].rounds[0].votes.size(), 1u);

    // Taken up again after question 1, the lesson goes on at question 2.
    Lesson resumed = file;
    // Taking away the round of question 3 and the whole of question 4 leaves a lesson in which
    // only question 1 has been asked.
    resumed.questions[2].rounds.clear();
    resumed.questions.pop_back();
    resumed.questions[0].rounds.front().closed = 1;
    LessonRig again(resumed);
    // The engine has not been started here: where the lesson goes on is settled when it is built
    // from the loaded lesson.
    EXPECT_EQ(again.engine->CurrentQuestion(), 2);
}

}  // namespace
}  // namespace ombrivote::lesson
