// export, list and forget through the program's entry, on lesson files made
// by the store: what each prints, the files it writes, its exit status and
// its one-line errors. Run with TZ=UTC.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <atomic>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "classroom/class_tool.h"
#include "classroom/command_lines.h"
#include "classroom/lesson_exports.h"
#include "classroom/prepared_questions.h"
#include "classroom/question_files.h"
#include "console/csv.h"
#include "console/exit_status.h"
#include "lesson/lesson_folder.h"
#include "tests/classroom/read_back.h"
#include "tests/classroom/sample_lesson.h"
#include "tests/support/file_text.h"
#include "tests/votelog/scripted_console.h"
#include "votelog/output_file.h"

namespace ombrivote::classroom {

using console::ByteOrderMark;

namespace {

using namespace testing::sample;
using testing::CsvRows;
using testing::FileText;
using testing::ReadCsvBack;
namespace fs = std::filesystem;

// The tests call RunClassProgram inside the test process, with string streams in place of the
// standard ones, and get the exit status and both outputs back as a Ran. The fixture writes one
// sample lesson into a temporary folder before each test and removes the folder afterwards, so a
// test can add, damage or delete files freely. Time comes from the fixture too, which keeps ages
// and dates independent of the day the tests run. Expected exports are computed from the same
// sample lesson in memory, so a match also shows that the lesson survived being stored and loaded.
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
        // A run that was killed may have left a folder under the same process ID; its lesson files
        // would turn up in list and forget.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_lesson = m_dir / "2026-12-24_0930_7B-Physics.lesson";
        ASSERT_TRUE(WriteLessonFile(m_lesson, MakeLesson()));
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // `input` is run's standard input, read to its end.
    Ran Run(std::vector<std::string> words, const std::string& input = "")
    {
        std::ostringstream out;
        std::istringstream in(input);
        Ran ran = RunInto(std::move(words), out, in);
        ran.out = out.str();
        return ran;
    }
    // With standard output `out`; ran.out stays empty. An `in` that is not
    // read to its end must outlive the run's reader of it.
    Ran RunInto(std::vector<std::string> words, std::ostream& out)
    {
        std::istringstream in;
        return RunInto(std::move(words), out, in);
    }
    Ran RunInto(std::vector<std::string> words, std::ostream& out, std::istream& in)
    {
        const std::vector<std::string_view> arguments(words.begin(), words.end());
        std::ostringstream err;
        const ClassSystem system{m_console, [] { return nullptr; }, [this] { return m_now; }};
        const int status = RunClassProgram(arguments, system, in, out, err);
        return {status, "", err.str()};
    }

    testing::ScriptedConsole m_console;
    // The unit is milliseconds: 24 * 3600 * 1000 is 86,400,000, one day.
    UnixMs m_now = Start + 24 * 3600 * 1000;  // the day after the lesson
    fs::path m_dir, m_lesson;
};

TEST_F(ClassCommands, EachExportFromTheFileIsTheLessonsAndItsFileIsTheOwnersOnly)
{
    const Lesson lesson = MakeLesson();
    // A CSV file starts with the byte order mark by which Excel reads it
    // as UTF-8, as the vote log's do.
    const std::string mark(console::ByteOrderMark);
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
        EXPECT_EQ(ran.status, console::ExitStatus::Ok) << c.format << ": " << ran.err;
        EXPECT_EQ(ran.out, "");
        EXPECT_EQ(FileText(output), c.expected) << c.format;
        struct stat info {};
        ASSERT_EQ(::stat(output.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << c.format;
    }
    // Without --output, on standard output, without the mark; a bare name
    // is found in the folder.
    const Ran ran = Run({"export", "2026-12-24_0930_7B-Physics", "--folder", m_dir.string(), "--format=scores"});
    EXPECT_EQ(ran.status, console::ExitStatus::Ok) << ran.err;
    EXPECT_EQ(ran.out, ScoresCsv(lesson));
}

TEST_F(ClassCommands, MoodleSaysWhoIsLeftOut)
{
    const Ran ran = Run({"export", m_lesson.string(), "--format", "moodle"});
    EXPECT_EQ(ran.status, console::ExitStatus::Ok);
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
    EXPECT_EQ(ran.status, console::ExitStatus::Ok) << ran.err;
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
        EXPECT_EQ(ran.status, console::ExitStatus::Ok) << ran.err;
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

// The lines of a Canvas export made: a gradebook's name with a line end, a
// terminal's escape or a bell stays in its lines, written out.
TEST_F(ClassCommands, TheCanvasGradebooksNameIsQuotedInTheLinesOfAnExport)
{
    Lesson lesson = MakeLesson();
    lesson.className = "7B \xCE\xA9";  // not in Windows-1252: the gradebook's encoding is told too
    const fs::path file = m_dir / "omega.lesson";
    ASSERT_TRUE(WriteLessonFile(file, lesson));
    const struct {
        const char* name;
        const char* quoted;
    } cases[] = {
        {"Grades\n\x1b[2J.csv", "Grades\\x0a\\x1b[2J.csv"},
        {"Noten\r\x07\xC3\x84.csv", "Noten\\x0d\\x07\xC3\x84.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quoted);
        std::ofstream(m_dir / c.name, std::ios::binary) << "\xC9l\xE8ve,SIS User ID\r\nAnn,S-1001\r\n";
        const Ran ran = Run({"export", file.string(), "--format", "canvas:" + (m_dir / c.name).string(), "--output",
                             (m_dir / "filled.csv").string()});
        EXPECT_EQ(ran.status, console::ExitStatus::Ok) << ran.err;
        const std::string quoted = "'" + (m_dir / c.quoted).string() + "'";
        const std::string start = "ombrivote-class: Canvas gradebook " + quoted + ": ";
        EXPECT_EQ(ran.err.rfind(start + "1 pupil matched by \"SIS User ID\"\n", 0), 0u) << ran.err;
        EXPECT_NE(ran.err.find("\n" + start + "Windows-1252, the file's encoding, cannot hold"), std::string::npos)
            << ran.err;
        EXPECT_EQ(ran.err.find_first_of("\r\x07\x1b"), std::string::npos) << ran.err;
        std::istringstream lines(ran.err);
        for (std::string line; std::getline(lines, line);)
            EXPECT_EQ(line.rfind("ombrivote-class: ", 0), 0u) << line;
    }
}

// The cases are built before any fixture exists, when the folder's path is not known yet, so the
// arguments carry marks that the test replaces.
struct ExportFault {
    const char* name;
    std::vector<std::string> arguments;  // after "export"; {lesson}, {dir} stand for the paths
    int status;
    std::string err;  // the start of standard error

    friend void PrintTo(const ExportFault& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds the parameter to the existing fixture; TestWithParam would bring in a
// second ::testing::Test base. Each case thus gets its own fresh folder and lesson.
class ClassCommandFaults : public ClassCommands, public ::testing::WithParamInterface<ExportFault> {};

TEST_P(ClassCommandFaults, EndWithOneLineAndTheStatus)
{
    std::ofstream(m_dir / "notes.lesson") << "not a lesson\n";
    for (const char* broken : {"broken.csv", "broken\n\x1b[2J.csv"})
        std::ofstream(m_dir / broken) << "Student,SIS User ID\nAnn,S-1001\n\"Kim,S-2000\n";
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
    std::string said = GetParam().err;
    if (const std::size_t at = said.find("{dir}"); at != std::string::npos)
        said.replace(at, 5, m_dir.string());
    EXPECT_EQ(ran.err.rfind(said, 0), 0u) << ran.err;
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
        // A name with a line end and a terminal's escape stays on its line,
        // the escape written out.
        ExportFault{"MissingWithALineEndInItsName",
                    {"{dir}/gone\n\x1b[2J.lesson", "--format", "json"},
                    1,
                    "ombrivote-class: cannot open the lesson file '{dir}/gone\\x0a\\x1b[2J.lesson': "},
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
        // The names of the gradebook and of the output are quoted alike.
        ExportFault{"NoGradebookWithALineEndInItsName",
                    {"{lesson}", "--format", "canvas:{dir}/none\n\x1b[2J.csv"},
                    1,
                    "ombrivote-class: cannot read the Canvas gradebook '{dir}/none\\x0a\\x1b[2J.csv': "},
        ExportFault{"BrokenGradebookWithALineEndInItsName",
                    {"{lesson}", "--format", "canvas:{dir}/broken\n\x1b[2J.csv"},
                    1,
                    "ombrivote-class: the Canvas gradebook '{dir}/broken\\x0a\\x1b[2J.csv' line 3: "},
        ExportFault{"OutputWithALineEndInItsName",
                    {"{lesson}", "--format", "json", "--output", "{dir}/no\n\x1b[2J/x.json"},
                    1,
                    "ombrivote-class: cannot write '{dir}/no\\x0a\\x1b[2J/x.json': "},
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
        EXPECT_EQ(ran.status, console::ExitStatus::FileError);
        EXPECT_EQ(ran.err, "ombrivote-class: cannot write to standard output: No space left on device\n");

        // A reader that has gone (`| head`) is no fault to tell.
        RefusingOutput closed(EPIPE);
        std::ostream toClosed(&closed);
        const Ran piped = RunInto(words, toClosed);
        EXPECT_EQ(piped.status, console::ExitStatus::FileError);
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
    EXPECT_EQ(ran.status, console::ExitStatus::FileError);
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
    EXPECT_EQ(ran.status, console::ExitStatus::Ok) << ran.err;
    EXPECT_EQ(ran.out,
              "2026-12-24_0930_7B-Physics.lesson: removed 1 name and 5 answers\n"
              "second.lesson: removed 1 name and 5 answers\n"
              "removed 12abcd74 from 2 lessons\n");
    ran = Run({"forget", "--folder", m_dir.string(), "S-1002"});
    EXPECT_EQ(ran.status, console::ExitStatus::Ok) << ran.err;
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
    EXPECT_EQ(ran.status, console::ExitStatus::Ok);
    EXPECT_EQ(ran.out, "FFFFFF00 is in no lesson in " + m_dir.string() + "\n");
}

// The ID is trimmed as a roster's cell is; a lesson that holds the pupil
// but cannot be changed (its lesson is running) or cannot be read is named
// as such, where forget said the pupil "is in no lesson".
TEST_F(ClassCommands, ForgetTrimsTheIdAndSaysWhereThePupilIsStill)
{
    const fs::path running = m_dir / "running.lesson";
    ASSERT_TRUE(WriteLessonFile(running, MakeLesson()));
    const std::string busy = "ombrivote-class: cannot open the lesson file '" + running.string()
                             + "': it is open in another ombrivote-class\n";
    const std::string still =
        "4A3F2154 is still in 1 lesson that could not be changed (said above); forget again once it can be\n";
    LessonStore::Result held = LessonStore::Open(running);
    ASSERT_TRUE(held.store) << held.error;

    Ran ran = Run({"forget", " 4A3F2154\t", m_dir.string()});
    EXPECT_EQ(ran.status, console::ExitStatus::FileError);
    EXPECT_EQ(ran.out,
              "2026-12-24_0930_7B-Physics.lesson: removed 1 name and 2 answers\n"
              "removed 4A3F2154 from 1 lesson\n"
                  + still);
    EXPECT_EQ(ran.err, busy);

    std::ofstream(m_dir / "damaged.lesson") << "SQLite format 3";
    ran = Run({"forget", "4a3f2154", m_dir.string()});
    EXPECT_EQ(ran.status, console::ExitStatus::FileError);
    EXPECT_EQ(ran.out,
              "4a3f2154 is still in 1 lesson that could not be changed (said above); forget again once it can be\n"
              "1 lesson could not be read (said above); 4a3f2154 may be in it\n");
    EXPECT_NE(ran.err.find(busy), std::string::npos) << ran.err;

    held.store.reset();
    fs::remove(m_dir / "damaged.lesson");
    ran = Run({"forget", "4A3F2154", m_dir.string()});
    EXPECT_EQ(ran.status, console::ExitStatus::Ok) << ran.err;
    EXPECT_EQ(ran.out, "running.lesson: removed 1 name and 2 answers\nremoved 4A3F2154 from 1 lesson\n");
    EXPECT_EQ(Run({"forget", " \t", m_dir.string()}).status, console::ExitStatus::Usage);
}

TEST_F(ClassCommands, ForgetOlderThanDeletesOnlyTheOldLessons)
{
    Lesson old = MakeLesson();
    old.started -= 400LL * 24 * 3600 * 1000;
    ASSERT_TRUE(WriteLessonFile(m_dir / "old.lesson", old));

    const Ran ran = Run({"forget", "--older-than", "365", m_dir.string()});
    EXPECT_EQ(ran.status, console::ExitStatus::Ok) << ran.err;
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
        {"2026-12-24_0930_7B-Physics", console::ExitStatus::Ok, "lesson file: " + m_lesson.string() + "\n"},
        {"2026-12-24_0930_7B-Physics.lesson", console::ExitStatus::Ok, "lesson file: " + m_lesson.string() + "\n"},
        {"7C-Maths", console::ExitStatus::FileError,
         "ombrivote-class: no lesson '7C-Maths' here nor in the lesson folder '" + m_dir.string() + "'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lesson);
        const Ran ran = Run({"run", "--demo", "--folder", m_dir.string(), "--lesson", c.lesson});
        EXPECT_EQ(ran.status, c.status) << ran.err;
        EXPECT_NE((c.status == console::ExitStatus::Ok ? ran.out : ran.err).find(c.said), std::string::npos)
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

// Lessons of one class in one minute each get a file, where the second was
// refused; a class name of 300 letters starts a lesson (its file name cut),
// and the control characters of a name never reach the list.
TEST_F(ClassCommands, EachLessonGetsAFileWhateverItsClassName)
{
    const fs::path folder = m_dir / "lessons";
    const struct {
        std::string className;
        std::string file;  // made in the folder
    } cases[] = {
        {"9C", "2026-12-25_0930_9C.lesson"},
        {"9C", "2026-12-25_0930_9C-2.lesson"},
        {std::string(300, 'x'), "2026-12-25_0930_" + std::string(LessonFileClassBytes, 'x') + ".lesson"},
        {"9\x1b[2J\x07"
         "C",
         "2026-12-25_0930_9--2J-C.lesson"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Ran ran = Run({"run", "--demo", "--folder", folder.string(), "--class", c.className});
        EXPECT_EQ(ran.status, console::ExitStatus::Ok) << ran.err;
        EXPECT_NE(ran.out.find("lesson file: " + (folder / c.file).string() + "\n"), std::string::npos) << ran.out;
    }
    const Ran listed = Run({"list", folder.string()});
    EXPECT_EQ(listed.status, console::ExitStatus::Ok) << listed.err;
    EXPECT_NE(listed.out.find("  9 [2J C  0 questions"), std::string::npos) << listed.out;
    EXPECT_EQ(listed.out.find_first_of("\x1b\x07"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find(std::string(MaxClassNameCharacters, 'x') + "  "), std::string::npos) << listed.out;
}

// A link to a file that is not there, given as --lesson, is named as such:
// it was "it exists already".
TEST_F(ClassCommands, ALinkToNothingAsTheLessonIsSaid)
{
    const fs::path link = m_dir / "link.lesson";
    fs::create_symlink(m_dir / "nowhere.lesson", link);
    const Ran ran = Run({"run", "--demo", "--lesson", link.string()});
    EXPECT_EQ(ran.status, console::ExitStatus::FileError);
    EXPECT_EQ(ran.err, "ombrivote-class: cannot create the lesson file '" + link.string()
                           + "': it is a link to a file that is not there; remove the link or give another name\n");
    EXPECT_FALSE(fs::exists(m_dir / "nowhere.lesson"));
}

// run's commands from a file as Windows and its editors save it: with a
// byte order mark, in UTF-16 (PowerShell's `>`), with CR LF.
TEST_F(ClassCommands, RunTakesCommandFilesInEveryEncoding)
{
    const auto utf16 = [](const std::string& ascii, bool little) {
        std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
        for (const char c : ascii)
            bytes += little ? std::string{c, '\0'} : std::string{'\0', c};
        return bytes;
    };
    const std::string commands = "open Warm-up\r\nclose\r\nkey B\r\n";
    const struct {
        const char* name;
        std::string input;
    } cases[] = {
        {"utf8_bom", "\xEF\xBB\xBF" + commands},
        {"utf16le", utf16(commands, true)},
        {"utf16be", utf16(commands, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = m_dir / c.name;
        const Ran ran = Run({"run", "--demo", "--folder", folder.string()}, c.input);
        EXPECT_EQ(ran.status, console::ExitStatus::Ok) << ran.err;
        EXPECT_EQ(ran.err, "");
        EXPECT_NE(ran.out.find("question 1 open\n"), std::string::npos) << ran.out;
        EXPECT_NE(ran.out.find("question 1 key: B\n"), std::string::npos) << ran.out;
        EXPECT_NE(ran.out.find("lesson ended: 1 question\n"), std::string::npos) << ran.out;
    }
}

// /dev/zero or a binary file as run's input: the line is bounded, and the
// lesson ends there with the cause and status 1.
TEST_F(ClassCommands, RunEndsAtACommandLineTooLong)
{
    const Ran ran = Run({"run", "--demo", "--folder", (m_dir / "zeros").string()},
                        "open\n" + std::string(MaxCommandLineBytes + 1, '\0'));
    EXPECT_EQ(ran.status, console::ExitStatus::FileError);
    EXPECT_EQ(ran.err,
              "ombrivote-class: standard input: line 2 is longer than 16 KB, far more than any command: the "
              "commands end there\n");
    EXPECT_NE(ran.out.find("lesson ended: 1 question\n"), std::string::npos) << ran.out;
}

// A stop that comes while many commands wait is taken before the next one:
// the stop here comes as the first command is said done.
TEST_F(ClassCommands, RunTakesNoCommandAfterAStop)
{
    class StopOnFirstRule : public std::stringbuf {
    public:
        explicit StopOnFirstRule(testing::ScriptedConsole& console) : m_console(console) {}

    protected:
        int sync() override
        {
            if (str().find("counts each remote's") != std::string::npos)
                m_console.stop = true;
            return 0;
        }

    private:
        testing::ScriptedConsole& m_console;
    };
    std::string rules;
    for (int k = 0; k < 10000; ++k)
        rules += k % 2 ? "rule last\n" : "rule first\n";
    StopOnFirstRule output(m_console);
    std::ostream out(&output);
    // Left unread, the input is kept to the end of the process for the
    // reader, which reads on to the end of its line once the run is over.
    static std::vector<std::unique_ptr<std::istringstream>> inputs;
    inputs.push_back(std::make_unique<std::istringstream>(rules));
    Ran ran = RunInto({"run", "--demo", "--folder", (m_dir / "stopped").string()}, out, *inputs.back());
    ran.out = output.str();
    EXPECT_EQ(ran.status, console::ExitStatus::Ok) << ran.err;
    EXPECT_EQ(ran.err, "");
    std::size_t said = 0;
    for (std::size_t at = 0; (at = ran.out.find("counts each remote's", at)) != std::string::npos; ++at)
        ++said;
    EXPECT_EQ(said, 1u) << ran.out.substr(0, 400);
    EXPECT_NE(ran.out.find("lesson ended: 1 question\n"), std::string::npos) << ran.out;
}

}  // namespace
}  // namespace ombrivote::classroom

namespace ombrivote::classroom {
namespace {

// The lesson file made by run in `folder`.
fs::path OnlyLessonIn(const fs::path& folder)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ".lesson")
            return entry.path();
    return {};
}

// A question's countdown in run: said when it starts and when the time is
// up, the question closed then; the input ends only once it is said.
TEST_F(ClassCommands, RunSaysTheCountdownAndClosesTheQuestionWhenTheTimeIsUp)
{
    // Standard input: the commands, then nothing until the output has said
    // the time is up (or the run's own limit ends it).
    class InputUntilTimeUp : public std::stringbuf {
    public:
        InputUntilTimeUp() : std::stringbuf("time 1\nopen\n") {}
        std::atomic<bool> timeUp = false;

    protected:
        int_type underflow() override
        {
            const int_type next = std::stringbuf::underflow();
            if (next != traits_type::eof())
                return next;
            for (int k = 0; k < 2000 && !timeUp; ++k)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return traits_type::eof();
        }
    };
    class WatchedOutput : public std::stringbuf {
    public:
        explicit WatchedOutput(InputUntilTimeUp& input) : m_input(input) {}

    protected:
        int sync() override
        {
            if (str().find("time is up") != std::string::npos)
                m_input.timeUp = true;
            return 0;
        }

    private:
        InputUntilTimeUp& m_input;
    };
    static std::vector<std::unique_ptr<InputUntilTimeUp>> inputs;  // outlives the reader
    inputs.push_back(std::make_unique<InputUntilTimeUp>());
    std::istream in(inputs.back().get());
    WatchedOutput output(*inputs.back());
    std::ostream out(&output);
    Ran ran = RunInto({"run", "--demo", "--folder", (m_dir / "countdown").string()}, out, in);
    ran.out = output.str();
    EXPECT_EQ(ran.status, console::ExitStatus::Ok) << ran.err;
    for (const char* line :
         {"question 1 time limit: 1 second\n", "question 1: 0:01 left\n", "time is up: question 1 closed, "})
        EXPECT_NE(ran.out.find(line), std::string::npos) << line << "\n" << ran.out;
    EXPECT_EQ(ran.out.find("question 1 closed:"), std::string::npos) << "closed once\n" << ran.out;
}

TEST_F(ClassCommands, RunPreparesALessonWithAQuestionFileAndAsksItsQuestionsInTurn)
{
    const fs::path questions = m_dir / "quiz.gift";
    {
        std::ofstream file(questions, std::ios::binary);
        file << "Which gas,\\nmostly? {~Oxygen =Nitrogen}\n\nName it {=anything}\n\nAnd {~%50%a ~%50%b ~c}\n";
    }
    const fs::path folder = m_dir / "prepared";
    const Ran ran = Run({"run", "--demo", "--folder", folder.string(), "--questions", questions.string()},
                        "open\nclose\nnext\ntext 2 First\\nsecond\noption 2 F last\ntime 2 30\nopen\nclose\nopen\n"
                        "questions "
                            + questions.string() + "\n");
    EXPECT_EQ(ran.status, console::ExitStatus::Ok) << ran.err;
    // The short answer question is said with its line, here and when the
    // file is taken again.
    const std::string skipped =
        "ombrivote-class: '" + questions.string() + "' line 3: question skipped: short answer: the remotes answer";
    EXPECT_EQ(ran.err.find(skipped), 0u) << ran.err;
    EXPECT_NE(ran.err.find(skipped, 1), std::string::npos) << ran.err;
    EXPECT_NE(ran.out.find("question 1 open\n  Which gas,\n  mostly?\n  A. Oxygen\n  B. Nitrogen\n"), std::string::npos)
        << ran.out;
    EXPECT_NE(ran.out.find("question 2 text:\n  First\n  second\n  A. a\n  B. b\n  C. c\n"), std::string::npos)
        << ran.out;
    EXPECT_NE(ran.out.find("question 2 option F: last\n"), std::string::npos) << ran.out;
    EXPECT_NE(ran.out.find("question 2 time limit: 30 seconds\n"), std::string::npos) << ran.out;
    EXPECT_NE(ran.out.find("question 3 open\n"), std::string::npos) << ran.out;
    EXPECT_NE(ran.out.find("2 questions prepared: 4 to 5\n"), std::string::npos) << ran.out;

    const fs::path file = OnlyLessonIn(folder);
    std::string error;
    const std::optional<lesson::Lesson> read = lesson::LoadLessonFile(file, error);
    ASSERT_TRUE(read) << error;
    const lesson::Lesson& lesson = *read;
    ASSERT_EQ(lesson.questions.size(), 5u);
    EXPECT_EQ(lesson.questions[0].title, "Which gas,");
    EXPECT_EQ(lesson.questions[0].key.Text(), "B");
    EXPECT_EQ(lesson.questions[0].rounds.size(), 1u);
    EXPECT_EQ(lesson.questions[1].text, "First\nsecond");
    EXPECT_EQ(lesson.questions[1].options, (std::vector<std::string>{"a", "b", "c", "", "", "last"}));
    EXPECT_EQ(lesson.questions[1].key.Text(), "AB");
    EXPECT_EQ(lesson.questions[1].seconds, 30);
    // Open after a close goes on to the next: 2 asked, 3 open at the end.
    EXPECT_EQ(lesson.questions[2].rounds.size(), 1u);
    EXPECT_EQ(lesson.questions[2].text, "");
    EXPECT_EQ(FileQuestionOf(lesson.questions[2]).options, (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(lesson.questions[4].text, "And");
    EXPECT_TRUE(lesson.questions[4].rounds.empty());

    // Exported back as GIFT, the file gives the lesson's questions (the
    // one typed on the spot, 3, with its letters as options).
    const Ran exported = Run({"export", file.string(), "--format", "gift"});
    ASSERT_EQ(exported.status, console::ExitStatus::Ok) << exported.err;
    const QuestionFileResult back = ReadQuestions(exported.out, "back.gift");
    ASSERT_EQ(back.questions.size(), 5u) << exported.out;
    for (std::size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const FileQuestion written = FileQuestionOf(lesson.questions[k]);
        EXPECT_EQ(back.questions[k].text, written.text);
        EXPECT_EQ(back.questions[k].options, written.options);
        EXPECT_EQ(back.questions[k].key, written.key);
    }
}

TEST_F(ClassCommands, RunRefusesAFileWithoutQuestionsInOneLineAndMakesNoLesson)
{
    const struct {
        const char* name;
        const char* text;
        const char* cause;
    } cases[] = {
        {"class.csv", "id_code,name\n12ABCD74,Ann\n", "not a question file"},
        {"empty.txt", "", "the file is empty"},
        {"essays.gift", "Tell us {}\n", "no question the remotes can answer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path questions = m_dir / c.name;
        std::ofstream(questions, std::ios::binary) << c.text;
        const fs::path folder = m_dir / "refused";
        const Ran ran =
            Run({"run", "--demo", "--folder", folder.string(), "--questions", questions.string()}, "open\n");
        EXPECT_EQ(ran.status, console::ExitStatus::FileError);
        const std::string last = ran.err.substr(ran.err.rfind('\n', ran.err.size() - 2) + 1);
        EXPECT_NE(last.find(questions.string()), std::string::npos) << ran.err;
        EXPECT_NE(last.find(c.cause), std::string::npos) << ran.err;
        EXPECT_EQ(OnlyLessonIn(folder), fs::path());
    }
}

}  // namespace
}  // namespace ombrivote::classroom
