// export, list and forget through the program's entry, on lesson files made
// by the store: what each prints, the files it writes, its exit status and
// its one-line errors. Run with TZ=UTC.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "classroom/class_program.h"
#include "classroom/lesson_exports.h"
#include "tests/classroom/read_back.h"
#include "tests/classroom/sample_lesson.h"
#include "tests/support/file_text.h"
#include "tests/votelog/scripted_console.h"
#include "votelog/exit_status.h"
#include "votelog/output_file.h"

namespace ombrivote::classroom {
namespace {

using namespace testing::sample;
using testing::CsvRows;
using testing::FileText;
using testing::ReadCsvBack;
namespace fs = std::filesystem;

struct Ran {
    int status = -1;
    std::string out;
    std::string err;
};

class ClassCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("ombrivote-class-commands-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_lesson = m_dir / "2026-12-24_0930_7B-Physics.lesson";
        ASSERT_TRUE(WriteLessonFile(m_lesson, MakeLesson()));
    }
    void TearDown() override { fs::remove_all(m_dir); }

    Ran Run(std::vector<std::string> words)
    {
        std::ostringstream out;
        Ran ran = RunInto(std::move(words), out);
        ran.out = out.str();
        return ran;
    }
    // With standard output `out`; ran.out stays empty.
    Ran RunInto(std::vector<std::string> words, std::ostream& out)
    {
        const std::vector<std::string_view> arguments(words.begin(), words.end());
        std::istringstream in;
        std::ostringstream err;
        const ClassSystem system{m_console, [] { return nullptr; }, [this] { return m_now; }};
        const int status = RunClassProgram(arguments, system, in, out, err);
        return {status, "", err.str()};
    }

    testing::ScriptedConsole m_console;
    UnixMs m_now = Start + 24 * 3600 * 1000;  // the day after the lesson
    fs::path m_dir, m_lesson;
};

TEST_F(ClassCommands, EachExportFromTheFileIsTheLessonsAndItsFileIsTheOwnersOnly)
{
    const Lesson lesson = MakeLesson();
    // A CSV file starts with the byte order mark by which Excel reads it
    // as UTF-8, as the vote log's do.
    const std::string mark(votelog::ByteOrderMark);
    const struct {
        const char* format;
        std::string expected;
    } cases[] = {{"results", mark + ResultsCsv(lesson)},
                 {"scores", mark + ScoresCsv(lesson)},
                 {"moodle", mark + MoodleCsv(lesson).csv},
                 {"json", LessonJson(lesson)}};
    for (const auto& c : cases) {
        const fs::path output = m_dir / (std::string(c.format) + ".out");
        const Ran ran = Run({"export", m_lesson.string(), "--format", c.format, "--output", output.string()});
        EXPECT_EQ(ran.status, votelog::ExitStatus::Ok) << c.format << ": " << ran.err;
        EXPECT_EQ(ran.out, "");
        EXPECT_EQ(FileText(output), c.expected) << c.format;
        struct stat info {};
        ASSERT_EQ(::stat(output.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << c.format;
    }
    // Without --output, on standard output, without the mark; a bare name
    // is found in the folder.
    const Ran ran = Run({"export", "2026-12-24_0930_7B-Physics", "--folder", m_dir.string(), "--format=scores"});
    EXPECT_EQ(ran.status, votelog::ExitStatus::Ok) << ran.err;
    EXPECT_EQ(ran.out, ScoresCsv(lesson));
}

TEST_F(ClassCommands, MoodleSaysWhoIsLeftOut)
{
    const Ran ran = Run({"export", m_lesson.string(), "--format", "moodle"});
    EXPECT_EQ(ran.status, votelog::ExitStatus::Ok);
    // The remote not on the roster answered too and has no row either.
    EXPECT_EQ(ran.err,
              "ombrivote-class: 1 pupil left out: no student_id and no email in the roster\n"
              "ombrivote-class: 1 remote not on the roster left out: add them to the roster to grade them\n");
}

TEST_F(ClassCommands, TheCanvasGradebookGetsTheLessonsColumnAndKeepsTheRest)
{
    const std::string gradebook =
        "\xEF\xBB\xBFStudent,ID,SIS User ID,SIS Login ID,Section,Quiz (7),Current Score\r\n"
        "    Points Possible,,,,,5.00,(read only)\r\n"
        "\"=Ann\",1,S-1001,ann,7B,4.00,80.00\r\n"
        "\"Kim, Jo\",2,S-2000,kim,7B,,0.00\r\n";
    std::ofstream(m_dir / "Grades.csv", std::ios::binary) << gradebook;
    const fs::path output = m_dir / "Grades-filled.csv";
    const Ran ran = Run({"export", m_lesson.string(), "--format", "canvas:" + (m_dir / "Grades.csv").string(),
                         "--output", output.string()});
    EXPECT_EQ(ran.status, votelog::ExitStatus::Ok) << ran.err;
    // Kim's login in Canvas is not the roster's email.
    EXPECT_EQ(ran.err, "ombrivote-class: Canvas gradebook '" + (m_dir / "Grades.csv").string()
                           + "': 1 pupil matched by \"SIS User ID\"\n"
                             "ombrivote-class: 1 pupil left out: no student_id and no email in the roster\n"
                             "ombrivote-class: not in the Canvas gradebook, left out: Lee, \"Bo\" (student_id "
                             "S-1002); +Kim (email kim@school.example)\n"
                             "ombrivote-class: 1 remote not on the roster left out: add them to the roster to grade "
                             "them\n");
    const std::string filled = FileText(output);
    // Read back, the lesson's column follows the others.
    const CsvRows rows = ReadCsvBack(filled);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].back(), "7B Physics 2026-12-24 09:30");
    EXPECT_EQ(rows[1].back(), "3");
    EXPECT_EQ(rows[2].back(), "2");
    EXPECT_EQ(rows[3].back(), "");
    // Take the new cells away again and the file is the gradebook as it was.
    std::string without = filled;
    for (const char* added : {",7B Physics 2026-12-24 09:30\r", ",3\r", ",2\r", ",\r"})
        without.erase(without.find(added), std::string_view(added).size() - 1);
    EXPECT_EQ(without, gradebook);
}

TEST_F(ClassCommands, AWindows1252GradebookStaysSoOrSaysWhyItBecameUtf8)
{
    // Excel's "CSV" on Windows: "Élève" in Windows-1252.
    const std::string gradebook = "\xC9l\xE8ve,SIS User ID\r\nAnn,S-1001\r\n";
    std::ofstream(m_dir / "Grades.csv", std::ios::binary) << gradebook;
    Lesson lesson = MakeLesson();
    for (const std::string className : {"7B", "7B \xCE\xA9"}) {
        SCOPED_TRACE(className);
        lesson.className = className;
        const fs::path file = m_dir / (className == "7B" ? "plain.lesson" : "omega.lesson");
        ASSERT_TRUE(WriteLessonFile(file, lesson));
        const fs::path output = m_dir / "Grades-filled.csv";
        const Ran ran = Run({"export", file.string(), "--format", "canvas:" + (m_dir / "Grades.csv").string(),
                             "--output", output.string()});
        EXPECT_EQ(ran.status, votelog::ExitStatus::Ok) << ran.err;
        const std::string column = className + " 2026-12-24 09:30";
        const std::string utf8Said = "ombrivote-class: Canvas gradebook '" + (m_dir / "Grades.csv").string()
                                     + "': Windows-1252, the file's encoding, cannot hold \"" + column
                                     + "\", so the gradebook is written in UTF-8 (which Canvas and Excel read)\n";
        if (className == "7B") {
            EXPECT_EQ(FileText(output), "\xC9l\xE8ve,SIS User ID," + column + "\r\nAnn,S-1001,2\r\n");
            EXPECT_EQ(ran.err.find(utf8Said), std::string::npos) << ran.err;
        } else {
            EXPECT_EQ(FileText(output),
                      "\xEF\xBB\xBF\xC3\x89l\xC3\xA8ve,SIS User ID," + column + "\r\nAnn,S-1001,2\r\n");
            EXPECT_NE(ran.err.find(utf8Said), std::string::npos) << ran.err;
        }
    }
}

struct ExportFault {
    const char* name;
    std::vector<std::string> arguments;  // after "export"; {lesson}, {dir} stand for the paths
    int status;
    std::string err;  // the start of standard error

    friend void PrintTo(const ExportFault& c, std::ostream* os) { *os << c.name; }
};

class ClassCommandFaults : public ClassCommands, public ::testing::WithParamInterface<ExportFault> {};

TEST_P(ClassCommandFaults, EndWithOneLineAndTheStatus)
{
    std::ofstream(m_dir / "notes.lesson") << "not a lesson\n";
    std::ofstream(m_dir / "broken.csv") << "Student,SIS User ID\nAnn,S-1001\n\"Kim,S-2000\n";
    // The same lesson, run anonymously.
    Lesson anonymous = MakeLesson();
    anonymous.anonymous = true;
    anonymous.roster.clear();
    ASSERT_TRUE(WriteLessonFile(m_dir / "anonymous.lesson", anonymous));

    std::vector<std::string> words{"export"};
    for (std::string word : GetParam().arguments) {
        for (const auto& [mark, path] :
             {std::pair{std::string("{lesson}"), m_lesson.string()}, std::pair{std::string("{dir}"), m_dir.string()}})
            if (const std::size_t at = word.find(mark); at != std::string::npos)
                word.replace(at, mark.size(), path);
        words.push_back(word);
    }
    const std::string lessonBefore = FileText(m_lesson);
    const Ran ran = Run(words);
    EXPECT_EQ(ran.status, GetParam().status);
    EXPECT_EQ(FileText(m_lesson), lessonBefore);
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err.rfind(GetParam().err, 0), 0u) << ran.err;
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClassCommandFaults,
    ::testing::Values(
        ExportFault{"NotALessonFile",
                    {"{dir}/notes.lesson", "--format", "json"},
                    1,
                    "ombrivote-class: cannot open the lesson file '"},
        ExportFault{
            "Missing", {"{dir}/gone.lesson", "--format", "json"}, 1, "ombrivote-class: cannot open the lesson file '"},
        ExportFault{
            "AnonymousToMoodle", {"{dir}/anonymous.lesson", "--format", "moodle"}, 1, "ombrivote-class: the lesson '"},
        ExportFault{"AnonymousToCanvas",
                    {"{dir}/anonymous.lesson", "--format", "canvas:{dir}/broken.csv"},
                    1,
                    "ombrivote-class: the lesson '"},
        ExportFault{"NoGradebook",
                    {"{lesson}", "--format", "canvas:{dir}/none.csv"},
                    1,
                    "ombrivote-class: cannot read the Canvas gradebook '"},
        // A gradebook is a regular file, read as a roster is: no device is
        // read for ever, a folder or a failed read is one line.
        ExportFault{"GradebookIsAFolder",
                    {"{lesson}", "--format", "canvas:/"},
                    1,
                    "ombrivote-class: cannot read the Canvas gradebook '/': it is a folder, not a file\n"},
        ExportFault{"GradebookIsADevice",
                    {"{lesson}", "--format", "canvas:/dev/zero"},
                    1,
                    "ombrivote-class: cannot read the Canvas gradebook '/dev/zero': not a regular file (a "
                    "character device)\n"},
        ExportFault{"GradebookReadFails",
                    {"{lesson}", "--format", "canvas:/proc/self/mem"},
                    1,
                    "ombrivote-class: cannot read the Canvas gradebook '/proc/self/mem': Input/output error\n"},
        ExportFault{"BrokenGradebook",
                    {"{lesson}", "--format", "canvas:{dir}/broken.csv"},
                    1,
                    "ombrivote-class: the Canvas gradebook '"},
        ExportFault{"OutputInAMissingFolder",
                    {"{lesson}", "--format", "json", "--output", "{dir}/no/such/x.json"},
                    1,
                    "ombrivote-class: cannot write '"},
        ExportFault{"OutputOverTheLesson",
                    {"{lesson}", "--format", "json", "--output", "{lesson}"},
                    1,
                    "ombrivote-class: the output '"},
        ExportFault{"Usage", {"{lesson}", "--format", "pdf"}, 64, "ombrivote-class: unknown format 'pdf'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Standard output that takes nothing, failing as a write does with
// `failure` (ENOSPC: a full disk, /dev/full; EPIPE: the reader has gone).
class RefusingOutput final : public std::streambuf {
public:
    explicit RefusingOutput(int failure) : m_failure(failure) {}

protected:
    int_type overflow(int_type) override { return Fail(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return Fail(), 0; }
    int sync() override { return Fail(), -1; }

private:
    int_type Fail()
    {
        errno = m_failure;
        return traits_type::eof();
    }
    int m_failure;
};

TEST_F(ClassCommands, AnOutputThatCannotBeWrittenIsSaidAndFails)
{
    const std::vector<std::vector<std::string>> commands = {
        {"export", m_lesson.string(), "--format", "scores"},
        {"export", m_lesson.string(), "--format", "json"},
        {"list", "--folder", m_dir.string()},
        {"forget", "S-9999", "--folder", m_dir.string()},
        {"forget", "--older-than", "400", "--folder", m_dir.string()},
        {"--help"},
        {"--version"},
    };
    const std::string lessonBefore = FileText(m_lesson);
    for (const std::vector<std::string>& words : commands) {
        SCOPED_TRACE(words.front() + " ... " + words.back());
        RefusingOutput full(ENOSPC);
        std::ostream toFull(&full);
        const Ran ran = RunInto(words, toFull);
        EXPECT_EQ(ran.status, votelog::ExitStatus::FileError);
        EXPECT_EQ(ran.err, "ombrivote-class: cannot write to standard output: No space left on device\n");

        // A reader that has gone (`| head`) is no fault to tell.
        RefusingOutput closed(EPIPE);
        std::ostream toClosed(&closed);
        const Ran piped = RunInto(words, toClosed);
        EXPECT_EQ(piped.status, votelog::ExitStatus::FileError);
        EXPECT_EQ(piped.err, "");
    }
    EXPECT_EQ(FileText(m_lesson), lessonBefore);
}

TEST_F(ClassCommands, ListShowsEachLessonAndNamesAFileItCannotRead)
{
    Lesson earlier = MakeLesson();
    earlier.className = "6A";
    earlier.started -= 7 * 24 * 3600 * 1000;
    earlier.questions.resize(1);
    ASSERT_TRUE(WriteLessonFile(m_dir / "earlier.lesson", earlier));
    std::ofstream(m_dir / "damaged.lesson") << "SQLite format 3";

    const Ran ran = Run({"list", m_dir.string()});
    EXPECT_EQ(ran.status, votelog::ExitStatus::FileError);
    EXPECT_EQ(ran.out,
              "2026-12-17 09:30  6A  1 question  4 pupils  earlier.lesson\n"
              "2026-12-24 09:30  7B Physics  3 questions  4 pupils  2026-12-24_0930_7B-Physics.lesson\n");
    EXPECT_NE(ran.err.find("damaged.lesson"), std::string::npos) << ran.err;
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
}

TEST_F(ClassCommands, ForgetRemovesAPupilFromEveryLessonFileByIdCodeOrStudentId)
{
    Lesson second = MakeLesson();
    second.started += 24 * 3600 * 1000;
    ASSERT_TRUE(WriteLessonFile(m_dir / "second.lesson", second));

    // Ann by her ID code, in lower case; Bo by his student_id.
    Ran ran = Run({"forget", "12abcd74", m_dir.string()});
    EXPECT_EQ(ran.status, votelog::ExitStatus::Ok) << ran.err;
    EXPECT_EQ(ran.out,
              "2026-12-24_0930_7B-Physics.lesson: removed 1 name and 5 answers\n"
              "second.lesson: removed 1 name and 5 answers\n"
              "removed 12abcd74 from 2 lessons\n");
    ran = Run({"forget", "--folder", m_dir.string(), "S-1002"});
    EXPECT_EQ(ran.status, votelog::ExitStatus::Ok) << ran.err;
    EXPECT_NE(ran.out.find("removed S-1002 from 2 lessons\n"), std::string::npos) << ran.out;

    for (const fs::path& file : {m_lesson, m_dir / "second.lesson"}) {
        // Not in the exports, and not left anywhere in the file's bytes.
        const Ran scores = Run({"export", file.string(), "--format", "scores"});
        EXPECT_EQ(scores.out.find("HYPERLINK"), std::string::npos);
        EXPECT_EQ(scores.out.find("12ABCD74"), std::string::npos);
        EXPECT_EQ(scores.out.find("Bo"), std::string::npos);
        EXPECT_NE(scores.out.find("Kim"), std::string::npos);
        for (const char* suffix : {"", "-wal"}) {
            const std::string bytes = FileText(file.string() + suffix);
            EXPECT_EQ(bytes.find("HYPERLINK"), std::string::npos) << file << suffix;
            EXPECT_EQ(bytes.find("Lee, \"Bo\""), std::string::npos) << file << suffix;
        }
    }

    ran = Run({"forget", "FFFFFF00", m_dir.string()});
    EXPECT_EQ(ran.status, votelog::ExitStatus::Ok);
    EXPECT_EQ(ran.out, "FFFFFF00 is in no lesson in " + m_dir.string() + "\n");
}

TEST_F(ClassCommands, ForgetOlderThanDeletesOnlyTheOldLessons)
{
    Lesson old = MakeLesson();
    old.started -= 400LL * 24 * 3600 * 1000;
    ASSERT_TRUE(WriteLessonFile(m_dir / "old.lesson", old));

    const Ran ran = Run({"forget", "--older-than", "365", m_dir.string()});
    EXPECT_EQ(ran.status, votelog::ExitStatus::Ok) << ran.err;
    EXPECT_EQ(ran.out, "deleted old.lesson\ndeleted 1 lesson older than 365 days\n");
    EXPECT_FALSE(fs::exists(m_dir / "old.lesson"));
    EXPECT_TRUE(fs::exists(m_lesson));
}

// --lesson NAME is found as export finds it, in the lesson folder; a bare
// name that is nowhere is refused, where it used to start a new lesson file
// in the working folder without a word.
TEST_F(ClassCommands, RunGoesOnWithALessonFoundByNameAndRefusesANameThatIsNowhere)
{
    const fs::path here = m_dir / "here";
    fs::create_directories(here);
    const fs::path before = fs::current_path();
    fs::current_path(here);
    struct Case {
        std::string lesson;
        int status;
        std::string said;  // a part of standard output, or of standard error when refused
    };
    const std::vector<Case> cases{
        {"2026-12-24_0930_7B-Physics", votelog::ExitStatus::Ok, "lesson file: " + m_lesson.string() + "\n"},
        {"2026-12-24_0930_7B-Physics.lesson", votelog::ExitStatus::Ok, "lesson file: " + m_lesson.string() + "\n"},
        {"7C-Maths", votelog::ExitStatus::FileError,
         "ombrivote-class: no lesson '7C-Maths' here nor in the lesson folder '" + m_dir.string() + "'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lesson);
        const Ran ran = Run({"run", "--demo", "--folder", m_dir.string(), "--lesson", c.lesson});
        EXPECT_EQ(ran.status, c.status) << ran.err;
        EXPECT_NE((c.status == votelog::ExitStatus::Ok ? ran.out : ran.err).find(c.said), std::string::npos)
            << ran.out << ran.err;
        EXPECT_TRUE(fs::is_empty(here)) << "a lesson file was made in the working folder";
    }
    fs::current_path(before);
    // The lesson gone on with is the one it was, now ended.
    std::string error;
    const std::optional<Lesson> kept = lesson::LoadLessonFile(m_lesson, error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(kept->className, "7B Physics");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 2) << "only the lesson and here";
}

}  // namespace
}  // namespace ombrivote::classroom
