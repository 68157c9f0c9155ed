// The lesson so far on the fake window beside the teacher's window, on the
// lesson engine and the simulated base: opened with O, its lines following
// the committed votes, the key and the re-votes; Export… from it and from
// the teacher's window; a lesson run and exported from the keyboard alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "lesson/lesson_engine.h"
#include "program/path_text.h"
#include "tests/lesson/lesson_rig.h"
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

}  // namespace
}  // namespace ombrivote
