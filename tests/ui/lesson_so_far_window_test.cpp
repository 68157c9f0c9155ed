// The lesson so far on the fake window beside the teacher's window, on the
// lesson engine and the simulated base: opened with O, its lines following
// the committed votes, the key and the re-votes; Export… from it and from
// the teacher's window; a lesson run and exported from the keyboard alone;
// the pupils' table on lessons written out as data, in its three orders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "lesson/lesson_engine.h"
#include "program/path_text.h"
#include "tests/lesson/lesson_rig.h"
#include "tests/lesson/model_lessons.h"
#include "tests/lesson/sim_lesson.h"
#include "tests/support/fake_window.h"
#include "ui/lesson/lesson_export_behaviour.h"
#include "ui/lesson/lesson_export_layout.h"
#include "ui/lesson/lesson_so_far_behaviour.h"
#include "ui/lesson/lesson_so_far_layout.h"
#include "ui/lesson/lesson_window_behaviour.h"
#include "ui/lesson/lesson_window_exporter.h"
#include "ui/lesson/lesson_window_layout.h"

namespace ombrivote {
namespace {

using lesson::LessonEngine;
using namespace lesson_so_far;
namespace fs = std::filesystem;

// The three windows bound as the programs bind them.
struct SoFarRig {
    lesson::SimLesson lesson{lesson::ClassLesson(),
                             [this](const lesson::EngineEvent& event) { teacher->OnEngineEvent(event); }};
    testing::SimRig& rig = lesson.rig;
    testing::FakeDesktop desktop;
    testing::FakeWindow teacherView{LessonWindowLayout()};
    testing::FakeWindow soFarView{LessonSoFarLayout()};
    testing::FakeWindow exportView{LessonExportLayout()};
    std::unique_ptr<LessonWindowBehaviour> teacher =
        std::make_unique<LessonWindowBehaviour>(*lesson.engine, teacherView, desktop, lesson.Clock());
    LessonExportBehaviour exporter{exportView, desktop, LessonWindowExporter(lesson.engine->Model(), lesson.file),
                                   ExportFileStem(lesson.engine->Model())};
    LessonSoFarBehaviour soFar{lesson.engine->Model(), soFarView, [this] { exporter.Show(); }};

    SoFarRig()
    {
        teacherView.Bind(*teacher);
        soFarView.Bind(soFar);
        exportView.Bind(exporter);
        teacher->SetCompanions([this] { soFar.Show(); }, [this] { exporter.Show(); });
        EXPECT_TRUE(teacher->Start());
    }

    // A poll of the teacher's window, then a refresh of the list.
    void Poll()
    {
        rig.time.RunFor(LessonEngine::PollIntervalMs);
        EXPECT_TRUE(teacherView.Fire(lesson_window::tmrPoll));
        soFarView.Fire(tmrRefresh);
    }
    void Key(char letter) { EXPECT_TRUE(teacherView.PressLetter(letter)) << letter; }
    void Space() { EXPECT_TRUE(teacherView.Press({KeyPress::Named::Space})); }
    std::string Lines() const { return soFarView.Text(lblQuestions); }
};

TEST(LessonSoFarWindow, FollowsTheLessonAsItsVotesAreCommitted)
{
    SoFarRig r;
    EXPECT_FALSE(r.soFarView.Shown());
    r.Key('O');
    ASSERT_TRUE(r.soFarView.Shown());
    EXPECT_TRUE(r.soFarView.TimerOn(tmrRefresh));
    EXPECT_EQ(r.soFarView.Text(lblHeading), "7b: 0 questions");
    EXPECT_EQ(r.Lines(), "No question has been asked yet.");

    r.teacherView.Type(lesson_window::txtTitle, "Cells");
    r.Space();
    r.soFarView.Fire(tmrRefresh);
    EXPECT_EQ(r.Lines(), "Question 1, Cells (open): 0 answered, no correct answer marked, 2 not answered");
    // A vote pressed is listed once the poll has committed it.
    r.rig.base.Press(lesson::Ann, 'b');
    r.soFarView.Fire(tmrRefresh);
    EXPECT_EQ(r.Lines(), "Question 1, Cells (open): 0 answered, no correct answer marked, 2 not answered");
    r.Poll();
    EXPECT_EQ(r.Lines(), "Question 1, Cells (open): 1 answered, no correct answer marked, 1 not answered");
    r.rig.base.Press(lesson::Bob, 'c');
    r.rig.base.Press(lesson::Stray, 'b');
    r.Poll();
    r.Space();
    r.Key('B');
    r.soFarView.Fire(tmrRefresh);
    EXPECT_EQ(r.Lines(),
              "Question 1, Cells: 3 answered (1 not on the roster), 2 correct (67 %), 1 wrong, 0 not answered");
    // A re-vote counts from nothing; the next question is listed once it has
    // a title, a key or a vote.
    r.Key('R');
    r.rig.base.Press(lesson::Bob, 'b');
    r.Poll();
    r.Space();
    r.Key('N');
    r.teacherView.Type(lesson_window::txtTitle, "Osmosis");
    r.teacherView.Leave(lesson_window::txtTitle);
    r.soFarView.Fire(tmrRefresh);
    EXPECT_EQ(r.soFarView.Text(lblHeading), "7b: 2 questions");
    EXPECT_EQ(r.Lines(),
              "Question 1, Cells (re-vote 1): 1 answered, 1 correct (100 %), 0 wrong, 1 not answered\n"
              "Question 2, Osmosis: not opened yet");

    // Esc hides it and stops its refresh; O shows it again.
    EXPECT_TRUE(r.soFarView.Press({KeyPress::Named::Escape}));
    EXPECT_FALSE(r.soFarView.Shown());
    EXPECT_FALSE(r.soFarView.TimerOn(tmrRefresh));
    EXPECT_TRUE(r.teacherView.Click(lesson_window::btnSoFar));
    EXPECT_TRUE(r.soFarView.Shown());
    EXPECT_TRUE(r.soFarView.Click(btnClose));
    EXPECT_FALSE(r.soFarView.Shown());
}

// O, X and the export's letter, with no mouse: the file written holds the
// lesson's votes, and the lesson goes on meanwhile.
TEST(LessonSoFarWindow, ALessonRunAndExportedFromTheKeyboard)
{
    SoFarRig r;
    r.Space();
    r.rig.base.Press(lesson::Ann, 'a');
    r.Poll();
    r.Key('A');  // refused while open: the key is marked after the close
    r.Space();
    r.Key('A');

    const fs::path scores = r.lesson.folder / "scores.csv";
    r.desktop.fileAnswers = {Shown(scores)};
    r.Key('O');
    EXPECT_TRUE(r.soFarView.PressLetter('X'));
    ASSERT_TRUE(r.exportView.Shown());
    EXPECT_TRUE(r.exportView.PressLetter('S'));
    std::ifstream file(scores);
    std::string header, ann;
    std::getline(file, header);
    std::getline(file, ann);
    EXPECT_TRUE(header.starts_with("\xEF\xBB\xBFname,student_id,email,id_code,Q1,")) << header;
    EXPECT_TRUE(ann.starts_with("Ann,S1,,12ABCD74,A,1,")) << ann;
    EXPECT_NE(r.exportView.Text(lesson_export::lblOutcome).find("scores.csv"), std::string::npos);

    // X from the teacher's window opens the same export window.
    EXPECT_TRUE(r.exportView.Press({KeyPress::Named::Escape}));
    EXPECT_FALSE(r.exportView.Shown());
    r.Key('X');
    EXPECT_TRUE(r.exportView.Shown());
    EXPECT_TRUE(r.teacherView.Click(lesson_window::btnExport));
    EXPECT_TRUE(r.soFarView.Click(btnExport));
    EXPECT_TRUE(r.exportView.Shown());

    // The lesson went on: the next question opens.
    r.Space();
    EXPECT_EQ(r.teacherView.Text(lesson_window::lblQuestion), "Question 2");
}

// The table's rows with each run of two spaces or more, which parts its
// columns, as " | ".
std::vector<std::string> TableRows(const std::string& table)
{
    std::vector<std::string> rows;
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);)
        rows.push_back(std::regex_replace(line, std::regex("  +"), " | "));
    return rows;
}

// Characters of a UTF-8 line.
std::size_t Characters(const std::string& line)
{
    std::size_t n = 0;
    for (const char c : line)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

TEST(LessonSoFarWindow, PupilsTableInEachOrder)
{
    using namespace lesson;
    using Order = LessonSoFarBehaviour::PupilOrder;
    const auto scoredBy = [](Lesson lesson, RevoteScoring scoring) {
        lesson.revoteScoring = scoring;
        return lesson;
    };
    const auto anonymous = [](Lesson lesson) {
        lesson.anonymous = true;
        lesson.roster.clear();
        return lesson;
    };
    const Lesson revoted = ClassOf({QuestionOf(
        1, "A", CountingRule::Last, {RoundOf(1, {"AAAAAAAA:A", "BBBBBBBB:B"}), RoundOf(2, {"BBBBBBBB:A"})})});
    // Totals 2, 1, 2, 0: ties by total and by name keep the roster's order.
    const Lesson four = ClassOf(
        {QuestionOf(1, "A", CountingRule::Last, {RoundOf(1, {"ZZZZZZZZ:A", "AAAAAAAA:A", "CCCCCCCC:A", "DDDDDDDD:B"})}),
         QuestionOf(2, "B", CountingRule::Last, {RoundOf(1, {"ZZZZZZZZ:B", "CCCCCCCC:B", "AAAAAAAA:C"})})},
        {Named("ZZZZZZZZ", "Zoe"), Named("AAAAAAAA", "ann"), Named("CCCCCCCC", "Bob"), Named("DDDDDDDD", "Bob")});
    const struct {
        const char* what;
        Lesson lesson;
        Order order;
        std::vector<std::string> rows;
    } cases[] = {
        {"right, wrong and no answer apart; a question without a key, one of two points, and a stranger",
         ClassOf({QuestionOf(1, "B", CountingRule::Last, {RoundOf(1, {"AAAAAAAA:B", "BBBBBBBB:C", "SSSSSSSS:B"})}),
                  QuestionOf(2, "A", CountingRule::Last, {RoundOf(1, {"BBBBBBBB:A"})}, 2),
                  QuestionOf(3, "", CountingRule::Last, {RoundOf(1, {"AAAAAAAA:D"})})}),
         Order::Lesson,
         {"Pupil | Q1 | Q2 | Q3 | Total", "Points | 1 | 2 | of 3", "Ann | B \u2713 | \u2013 | D | 1",
          "Bob | C \u2717 | A \u2713 | \u2013 | 2", "SSSSSSSS (not on the roster) | B \u2713 | \u2013 | \u2013 | 1"}},
        {"a question not opened yet counts for nobody",
         ClassOf({QuestionOf(1, "A", CountingRule::Last, {}),
                  QuestionOf(2, "A", CountingRule::Last, {RoundOf(1, {"BBBBBBBB:A"})})}),
         Order::Lesson,
         {"Pupil | Q1 | Q2 | Total", "Points | 1 | 1 | of 1", "Ann | \u2013 | \u2013 | 0",
          "Bob | \u2013 | A \u2713 | 1"}},
        {"a re-vote: its round counts",
         revoted,
         Order::Lesson,
         {"Pupil | Q1 | Total", "Points | 1 | of 1", "Ann | \u2013 | 0", "Bob | A \u2713 | 1"}},
        {"a re-vote scored by the last answer",
         scoredBy(revoted, RevoteScoring::LastAnswered),
         Order::Lesson,
         {"Pupil | Q1 | Total", "Points | 1 | of 1", "Ann | A \u2713 | 1", "Bob | A \u2713 | 1"}},
        {"an anonymous lesson: pseudonyms in the order of their first votes",
         anonymous(ClassOf({QuestionOf(1, "C", CountingRule::Last, {RoundOf(1, {"Otter:C", "Falcon:A", "Otter:B"})})})),
         Order::Lesson,
         {"Pupil | Q1 | Total", "Points | 1 | of 1", "Otter | B \u2717 | 0", "Falcon | A \u2717 | 0"}},
        {"an anonymous lesson by total",
         anonymous(ClassOf({QuestionOf(1, "C", CountingRule::Last, {RoundOf(1, {"Otter:C", "Falcon:C", "Lynx:A"})})})),
         Order::Total,
         {"Pupil | Q1 | Total", "Points | 1 | of 1", "Otter | C \u2713 | 1", "Falcon | C \u2713 | 1",
          "Lynx | A \u2717 | 0"}},
        {"the roster's order",
         four,
         Order::Lesson,
         {"Pupil | Q1 | Q2 | Total", "Points | 1 | 1 | of 2", "Zoe | A \u2713 | B \u2713 | 2",
          "ann | A \u2713 | C \u2717 | 1", "Bob | A \u2713 | B \u2713 | 2", "Bob | B \u2717 | \u2013 | 0"}},
        {"by name, whatever the case, the two Bobs in the roster's order",
         four,
         Order::Name,
         {"Pupil | Q1 | Q2 | Total", "Points | 1 | 1 | of 2", "ann | A \u2713 | C \u2717 | 1",
          "Bob | A \u2713 | B \u2713 | 2", "Bob | B \u2717 | \u2013 | 0", "Zoe | A \u2713 | B \u2713 | 2"}},
        {"by total from the highest, Zoe and the first Bob in the roster's order",
         four,
         Order::Total,
         {"Pupil | Q1 | Q2 | Total", "Points | 1 | 1 | of 2", "Zoe | A \u2713 | B \u2713 | 2",
          "Bob | A \u2713 | B \u2713 | 2", "ann | A \u2713 | C \u2717 | 1", "Bob | B \u2717 | \u2013 | 0"}},
        {"no votes in an anonymous lesson", anonymous(ClassOf({})), Order::Lesson, {"No pupil has answered yet."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::FakeWindow view{LessonSoFarLayout()};
        LessonSoFarBehaviour soFar{c.lesson, view, nullptr};
        view.Bind(soFar);
        soFar.Show();
        EXPECT_FALSE(view.Visible(txtPupils));
        EXPECT_TRUE(view.PressLetter('P'));
        EXPECT_TRUE(view.Visible(txtPupils));
        EXPECT_FALSE(view.Visible(lblQuestions));
        if (c.order == Order::Name)
            EXPECT_TRUE(view.Click(btnByName));
        if (c.order == Order::Total)
            EXPECT_TRUE(view.Click(btnByTotal));
        const std::string table = view.Text(txtPupils);
        EXPECT_EQ(table, LessonSoFarBehaviour::PupilTable(c.lesson, c.order));
        EXPECT_EQ(TableRows(table), c.rows) << table;
        // The total is the last column, aligned on the right: every row
        // ends where the heading does.
        std::istringstream lines(table);
        std::vector<std::size_t> widths;
        for (std::string line; std::getline(lines, line);)
            widths.push_back(Characters(line));
        EXPECT_EQ(std::count(widths.begin(), widths.end(), widths.front()), std::ssize(widths)) << table;
    }
}

// A wide character (Chinese) takes two cells of a fixed-pitch font, a
// combining accent none: the columns after such names still line up.
TEST(LessonSoFarWindow, PupilsTableColumnsAfterWideAndCombiningNames)
{
    using namespace lesson;
    const Lesson lesson = ClassOf({QuestionOf(1, "A", CountingRule::Last, {RoundOf(1, {"AAAAAAAA:A"})})},
                                  {Named("AAAAAAAA", "\u5F20\u4F1F\u5F20\u4F1F"), Named("BBBBBBBB", "Zoe\u0308")});
    EXPECT_EQ(LessonSoFarBehaviour::PupilTable(lesson, LessonSoFarBehaviour::PupilOrder::Lesson),
              "Pupil     Q1   Total\n"
              "Points    1     of 1\n"
              "\u5F20\u4F1F\u5F20\u4F1F  A \u2713      1\n"
              "Zoe\u0308       \u2013        0");
}

// The table follows the committed votes as the lines do, keeps its order
// across refreshes, and gives way to the lines again with Q.
TEST(LessonSoFarWindow, PupilsTableFollowsTheVotes)
{
    SoFarRig r;
    r.Key('O');
    EXPECT_TRUE(r.soFarView.Click(btnShowPupils));
    EXPECT_FALSE(r.soFarView.Visible(btnShowPupils));
    EXPECT_TRUE(r.soFarView.Visible(btnShowQuestions));
    EXPECT_TRUE(r.soFarView.PressLetter('T'));
    r.Space();
    r.rig.base.Press(lesson::Bob, 'a');
    r.Poll();
    EXPECT_EQ(TableRows(r.soFarView.Text(txtPupils)),
              (std::vector<std::string>{"Pupil | Q1 | Total", "Points | of 0", "Ann | \u2013 | 0", "Bob | A | 0"}));
    r.rig.base.Press(lesson::Ann, 'a');
    r.rig.base.Press(lesson::Bob, 'b');
    r.Poll();
    r.Space();
    r.Key('A');
    r.soFarView.Fire(tmrRefresh);
    EXPECT_EQ(TableRows(r.soFarView.Text(txtPupils)),
              (std::vector<std::string>{"Pupil | Q1 | Total", "Points | 1 | of 1", "Ann | A \u2713 | 1",
                                        "Bob | B \u2717 | 0"}));
    EXPECT_TRUE(r.soFarView.PressLetter('N'));
    EXPECT_EQ(TableRows(r.soFarView.Text(txtPupils)).at(2), "Ann | A \u2713 | 1");
    EXPECT_TRUE(r.soFarView.PressLetter('Q'));
    EXPECT_TRUE(r.soFarView.Visible(lblQuestions));
    for (const std::string_view control : {txtPupils, btnShowQuestions, btnByName, btnByTotal})
        EXPECT_FALSE(r.soFarView.Visible(control)) << control;
}

}  // namespace
}  // namespace ombrivote
