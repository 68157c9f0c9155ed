// The export window on the fake window with the program's own exporter:
// each export through its file dialogs into a real file, owner-only and
// whole; a dialog cancelled; the failures said in the teacher's words.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "program/path_text.h"
#include "tests/lesson/lesson_folder.h"
#include "tests/lesson/model_lessons.h"
#include "tests/support/fake_window.h"
#include "tests/support/file_text.h"
#include "ui/lesson/lesson_export_behaviour.h"
#include "ui/lesson/lesson_export_layout.h"
#include "ui/lesson/lesson_window_exporter.h"

namespace ombrivote {
namespace {

using namespace lesson_export;
using lesson::CountingRule;
namespace fs = std::filesystem;

// Ann right, Bob wrong, and a remote not on the roster; Bob has no
// student ID or email, so Moodle leaves him out.
lesson::Lesson TwoPupils(bool anonymous = false)
{
    // Each vote is written as remote:answer. With key B, AAAAAAAA:B is right, BBBBBBBB:C is wrong,
    // and CCCCCCCC:B is the vote the Moodle case reports as "1 remote not on the roster".
    lesson::Lesson lesson = lesson::ClassOf({lesson::QuestionOf(
        1, "B", CountingRule::Last, {lesson::RoundOf(1, {"AAAAAAAA:B", "BBBBBBBB:C", "CCCCCCCC:B"})})});
    // The first pupil alone gets an ID. The Canvas case counts on this: "1 pupil" is found by SIS
    // User ID and "1 pupil was left out". An ID for Bob as well would change both messages.
    lesson.roster[0].studentID = "S1";
    lesson.anonymous = anonymous;
    return lesson;
}

// The ID S1 in Ann's row is the one TwoPupils gives the first pupil, so that row can be matched.
// Bob has no row here.
constexpr char Gradebook[] =
    "Student,ID,SIS User ID,SIS Login ID,Section\r\n"
    "    Points Possible,,,,\r\n"
    "Ann,1,S1,ann,7b\r\n";

// Members are initialised in the order they are declared, whatever the constructor's list says.
// The window comes last because its arguments use view, desktop, lesson and lessonFile; moved
// above one of them, it would be built from an object that does not exist yet.
struct ExportRig {
    testing::LessonFolder folder;
    fs::path lessonFile = folder / "7b.lesson";
    lesson::Lesson lesson;
    testing::FakeWindow view{LessonExportLayout()};
    testing::FakeDesktop desktop;
    LessonExportBehaviour window{view, desktop, LessonWindowExporter(lesson, lessonFile), ExportFileStem(lesson)};

    explicit ExportRig(lesson::Lesson exported = TwoPupils()) : lesson(std::move(exported))
    {
        view.Bind(window);
        // This is a marker, not a real lesson: the exporter works from the lesson in memory, and
        // the failure test reads these words back to prove that an export did not overwrite the
        // file.
        std::ofstream(lessonFile) << "the lesson";
        // Binary mode keeps each \r\n as written; in text mode Windows would turn it into \r\r\n.
        std::ofstream(folder / "gradebook.csv", std::ios::binary) << Gradebook;
        // A readable CSV without Canvas's columns, for the case where the wrong file is chosen as
        // the gradebook.
        std::ofstream(folder / "notes.csv", std::ios::binary) << "a,b\r\n1,2\r\n";
        window.Show();
    }
    std::string In(const std::string& name) const { return Shown(folder / name); }
};

// Each case gets a rig of its own, so files, queued answers and recorded dialogs do not carry over
// from one export to the next.
TEST(LessonExportWindow, EachExportIsWrittenWhereTheTeacherChose)
{
    const struct {
        const char* what;
        char key;
        std::vector<std::string> answers;  // names in the folder the dialogs answer, in order
        std::vector<FileDialog::Purpose> dialogs;
        std::string offered;  // in the name the save dialog offers
        std::string starts;   // what the file written starts with: a CSV of the program's own with the
                              // byte order mark for Excel, a gradebook as it was
        std::vector<std::string> said;
    } cases[] = {
        {"results per question",
         'R',
         {"results.csv"},
         {FileDialog::Purpose::Save},
         " results.csv",
         "\xEF\xBB\xBFquestion,round,title,key",
         {"The results per question were saved in ", "results.csv."}},
        {"scores per pupil",
         'S',
         {"scores.csv"},
         {FileDialog::Purpose::Save},
         " scores.csv",
         "\xEF\xBB\xBFname,student_id,email,id_code",
         {"The scores per pupil were saved in "}},
        {"grades for Moodle: who is left out is said",
         'M',
         {"moodle.csv"},
         {FileDialog::Purpose::Save},
         " Moodle.csv",
         "\xEF\xBB\xBFID number,Email address,",
         {"The grades for Moodle were saved in ", "1 pupil was left out", "1 remote not on the roster was left out"}},
        {"a Canvas gradebook: the downloaded one first, then where to save it",
         'C',
         {"gradebook.csv", "filled.csv"},
         {FileDialog::Purpose::Open, FileDialog::Purpose::Save},
         "gradebook 7b",
         "Student,ID,SIS User ID,SIS Login ID,Section,7b ",
         {"The gradebook with this lesson's grades was saved in ", "filled.csv", "Grades, Import",
          "Pupils were found by SIS User ID (1 pupil).", "1 pupil was left out: the roster gives no student ID"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExportRig r;
        // The answers must be queued before the key is pressed, because the dialogs open and the
        // file is written within that key press.
        for (const std::string& name : c.answers)
            r.desktop.fileAnswers.push_back(r.In(name));
        EXPECT_TRUE(r.view.PressLetter(c.key));

        // An ASSERT, since the loop below indexes both lists by the same i and back() needs at
        // least one dialog.
        ASSERT_EQ(r.desktop.FileDialogs().size(), c.dialogs.size());
        for (std::size_t i = 0; i < c.dialogs.size(); ++i)
            EXPECT_EQ(r.desktop.FileDialogs()[i].purpose, c.dialogs[i]);
        // In every case the save dialog is the last one; for Canvas it follows the Open dialog for
        // the downloaded gradebook.
        const FileDialog& save = r.desktop.FileDialogs().back();
        EXPECT_NE(save.fileName.find("7b "), std::string::npos) << save.fileName;
        EXPECT_NE(save.fileName.find(c.offered), std::string::npos) << save.fileName;
        EXPECT_TRUE(save.fileName.ends_with(".csv")) << save.fileName;
        EXPECT_EQ(save.defaultSuffix, "csv");
        ASSERT_FALSE(save.filters.empty());
        EXPECT_EQ(save.filters[0].patterns, std::vector<std::string>{"*.csv"});

        // The last answer is the file to be written. For Canvas that is filled.csv, while
        // gradebook.csv before it is the input.
        const fs::path written = r.folder / c.answers.back();
        EXPECT_TRUE(testing::FileText(written).starts_with(c.starts)) << testing::FileText(written);
        // Nothing may stay behind under the .part name once the export is done.
        EXPECT_FALSE(fs::exists(written.string() + ".part"));
#ifndef _WIN32
        // Names and grades: readable by the teacher only.
        EXPECT_EQ(fs::status(written).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
#endif
        // The parts are looked for one by one, because the full text also holds the folder's path,
        // which differs from run to run.
        const std::string said = r.view.Text(lblOutcome);
        for (const std::string& part : c.said)
            EXPECT_NE(said.find(part), std::string::npos) << said;
        // A success is told in the window's label alone; message boxes are for failures.
        EXPECT_TRUE(r.desktop.Boxes().empty());
    }
}

// Excel's "CSV" on Windows is Windows-1252, which has no Ω: the gradebook is
// saved in UTF-8, with the mark Excel reads it by, and the window says so.
TEST(LessonExportWindow, AGradebookThatCannotHoldTheLessonsNameIsSavedInUtf8AndSaysSo)
{
    lesson::Lesson lesson = TwoPupils();
    // The name has to be set before the rig is built, as the rig's constructor takes its own copy
    // and makes the file stem from it.
    lesson.className = "7b \xCE\xA9";
    ExportRig r(lesson);
    // C9 and E8 are É and è in Windows-1252. C9 followed by a plain "l" is not valid UTF-8, so the
    // file cannot be taken for UTF-8.
    std::ofstream(r.folder / "excel.csv", std::ios::binary) << "\xC9l\xE8ve,SIS User ID\r\nAnn,S1\r\n";
    r.desktop.fileAnswers.push_back(r.In("excel.csv"));
    r.desktop.fileAnswers.push_back(r.In("filled.csv"));
    EXPECT_TRUE(r.view.PressLetter('C'));
    const std::string written = testing::FileText(r.folder / "filled.csv");
    // The old text must be converted along with the new column: É goes from the byte C9 to C3 89,
    // and è from E8 to C3 A8. Copying the old bytes behind the mark would fail here.
    EXPECT_TRUE(written.starts_with("\xEF\xBB\xBF\xC3\x89l\xC3\xA8ve,SIS User ID,7b \xCE\xA9 ")) << written;
    const std::string said = r.view.Text(lblOutcome);
    EXPECT_NE(said.find("The gradebook was in Windows-1252, which cannot hold \"7b \xCE\xA9 "), std::string::npos)
        << said;
    EXPECT_NE(said.find("so it was saved in UTF-8"), std::string::npos) << said;
}

TEST(LessonExportWindow, TheButtonsAreTheKeysAndTheNextDialogStartsWhereTheLastEnded)
{
    ExportRig r;
    // One answer for each click, used in order: the scores go to a.csv and the results to b.csv.
    r.desktop.fileAnswers = {r.In("a.csv"), r.In("b.csv")};
    EXPECT_TRUE(r.view.Click(btnScores));
    EXPECT_TRUE(r.view.Click(btnResults));
    ASSERT_EQ(r.desktop.FileDialogs().size(), 2u);
    EXPECT_EQ(r.desktop.FileDialogs()[0].title, "Save the scores per pupil");
    EXPECT_EQ(r.desktop.FileDialogs()[1].title, "Save the results per question");
    // Joining "" adds a trailing separator. Paths compare by their elements, so "dir" and "dir/"
    // would not be equal, and the dialog's folder is expected to end in one.
    EXPECT_EQ(fs::path(PathOfText(r.desktop.FileDialogs()[1].folder)), r.folder.Path() / "");
    EXPECT_TRUE(testing::FileText(r.folder / "a.csv").starts_with("\xEF\xBB\xBFname,"));
    EXPECT_TRUE(testing::FileText(r.folder / "b.csv").starts_with("\xEF\xBB\xBFquestion,"));
    EXPECT_TRUE(r.view.Press({KeyPress::Named::Escape}));
    EXPECT_FALSE(r.view.Shown());
}

TEST(LessonExportWindow, NothingIsWrittenWhenADialogIsCancelled)
{
    const struct {
        const char* what;
        char key;
        // An empty optional stands for a dialog the teacher cancels; a name stands for a file
        // chosen in the rig's folder.
        std::vector<std::optional<std::string>> answers;
        std::size_t dialogs;
    } cases[] = {
        {"the save dialog", 'S', {std::nullopt}, 1},
        {"Canvas's gradebook not chosen: no save dialog", 'C', {std::nullopt}, 1},
        {"Canvas's gradebook chosen, the save dialog cancelled", 'C', {"gradebook.csv", std::nullopt}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExportRig r;
        for (const std::optional<std::string>& name : c.answers)
            r.desktop.fileAnswers.push_back(name ? std::optional(r.In(*name)) : std::nullopt);
        // Counted after the rig has put its own files there and before the key is pressed, so a
        // new file of whatever name, a temporary one included, shows up as a difference.
        const auto before = std::distance(fs::directory_iterator(r.folder.Path()), fs::directory_iterator());
        EXPECT_TRUE(r.view.PressLetter(c.key));
        EXPECT_EQ(r.desktop.FileDialogs().size(), c.dialogs);
        EXPECT_EQ(std::distance(fs::directory_iterator(r.folder.Path()), fs::directory_iterator()), before);
        EXPECT_EQ(r.view.Text(lblOutcome), "Nothing was exported.");
        EXPECT_TRUE(r.desktop.Boxes().empty());
    }
}

TEST(LessonExportWindow, AFailureIsSaidAndLeavesEveryFileAsItWas)
{
    const struct {
        const char* what;
        lesson::Lesson lesson;
        char key;
        std::vector<std::string> answers;
        std::string said;  // the start of the message
    } cases[] = {
        {"a folder that is not there", TwoPupils(), 'R', {"gone/results.csv"}, "Nothing was saved: "},
        {"over the lesson file itself", TwoPupils(), 'S', {"7b.lesson"}, "Nothing was saved: "},
        {"a gradebook that is not Canvas's", TwoPupils(), 'C', {"notes.csv", "filled.csv"}, "Nothing was saved: "},
        {"a folder as the gradebook", TwoPupils(), 'C', {"", "filled.csv"}, "Nothing was saved: "},
        {"grades of an anonymous lesson",
         TwoPupils(true),
         'M',
         {"moodle.csv"},
         "Nothing was saved: this lesson is anonymous, so it has no pupils to grade."},
    };
    // Further parts of each message, matched to the cases by position: a case added or moved above
    // needs the same change here. The last entry is empty because its case already gives the whole
    // sentence.
    const std::vector<std::string> wanted[] = {
        {"could not be written (", "gone"},
        {"is the lesson file itself"},
        {"is not a gradebook downloaded from Canvas", "notes.csv"},
        {"could not be read (it is a folder, not a file)"},
        {},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        ExportRig r(c.lesson);
        // An empty name gives the path of the folder itself, which is how the "a folder as the
        // gradebook" case picks a folder.
        for (const std::string& name : c.answers)
            r.desktop.fileAnswers.push_back(r.In(name));
        EXPECT_TRUE(r.view.PressLetter(c.key));
        // An ASSERT, as the lines below read Boxes()[0], which must exist.
        ASSERT_EQ(r.desktop.Boxes().size(), 1u);
        // A fault, in the windows' own title.
        EXPECT_EQ(r.desktop.Boxes()[0].icon, MessageIcon::Warning);
        EXPECT_EQ(r.desktop.Boxes()[0].title, "Ombrivote lesson");
        const std::string said = r.desktop.Boxes()[0].text;
        EXPECT_TRUE(said.starts_with(c.said)) << said;
        for (const std::string& part : wanted[i])
            EXPECT_NE(said.find(part), std::string::npos) << said;
        EXPECT_EQ(r.view.Text(lblOutcome), said);
        // This matters most in the case that saves over 7b.lesson, where a write begun before the
        // check would already have destroyed the marker text.
        EXPECT_EQ(testing::FileText(r.lessonFile), "the lesson");
        EXPECT_FALSE(fs::exists(r.folder / "filled.csv"));
        EXPECT_FALSE(fs::exists(r.folder / "moodle.csv"));
        EXPECT_EQ(testing::FileText(r.folder / "notes.csv"), "a,b\r\n1,2\r\n");
    }
}

}  // namespace
}  // namespace ombrivote

namespace ombrivote {
namespace {

// Every format of the exports' list that the window offers: its key and one
// button of the window ask the exporter for that format and no other, and
// the save dialog offers the list's file name.
TEST(LessonExportWindow, EveryFormatItOffersIsAskedForByItsKeyAndByOneButton)
{
    std::vector<std::string_view> buttons;
    // The buttons are taken from the layout rather than listed here, so a button added to the
    // window is tested without a change to this test.
    for (const ControlLayout& control : LessonExportLayout().controls)
        if (control.kind == ControlKind::Button && control.name != lesson_export::btnClose)
            buttons.push_back(control.name);
    std::set<ExportKind> byButton;
    std::size_t offered = 0;
    for (const classroom::ExportFormatInfo& format : classroom::ExportFormats) {
        // A letter of 0 marks a format the window does not offer; it is not counted in offered.
        if (format.windowLetter == 0)
            continue;
        SCOPED_TRACE(format.name);
        ++offered;
        for (const bool byKey : {true, false}) {
            // For the key, the list holds one empty name, so the body runs once; otherwise it runs
            // for each button. Four formats and four buttons would make 4 × (1 + 4) = 20 fresh
            // windows.
            for (std::string_view button : byKey ? std::vector<std::string_view>{{}} : buttons) {
                std::vector<ExportKind> asked;
                testing::FakeWindow view{LessonExportLayout()};
                testing::FakeDesktop desktop;
                // The exporter is replaced by one that notes the kind asked for and writes
                // nothing. It holds asked by reference, so asked is declared before the window.
                LessonExportBehaviour window{view, desktop,
                                             [&asked](const ExportRequest& request) {
                                                 asked.push_back(request.kind);
                                                 return ExportOutcome{};
                                             },
                                             "7b"};
                view.Bind(window);
                window.Show();
                // Enough for the longest path, a gradebook opened and then a file saved. A format
                // with a single dialog takes the first answer and leaves the second.
                desktop.fileAnswers = {"gradebook.csv", "out.csv"};
                if (byKey) {
                    EXPECT_TRUE(view.PressLetter(format.windowLetter));
                    // Comparing the whole list also catches a key that asks twice or asks for a
                    // second format.
                    ASSERT_EQ(asked, std::vector<ExportKind>{format.format});
                    EXPECT_TRUE(desktop.FileDialogs().back().fileName.ends_with(format.suffix));
                    EXPECT_EQ(desktop.FileDialogs().size(), format.gradebook ? 2u : 1u);
                } else {
                    EXPECT_TRUE(view.Click(button));
                    ASSERT_EQ(asked.size(), 1u) << button;
                    // Every button is clicked for every format, so most clicks ask for another
                    // kind and are passed over. A failed insert means that two buttons ask for the
                    // same format.
                    if (asked[0] == format.format)
                        EXPECT_TRUE(byButton.insert(asked[0]).second) << "a second button: " << button;
                }
            }
        }
    }
    // Each offered format was reached by some button.
    EXPECT_EQ(byButton.size(), offered);
    // With no format reached twice and as many buttons as formats, each button belongs to exactly
    // one format; a button for a format without a letter would make this count too high.
    EXPECT_EQ(buttons.size(), offered);
}

}  // namespace
}  // namespace ombrivote
