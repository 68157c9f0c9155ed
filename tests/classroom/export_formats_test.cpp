// The list of export formats, every row of it: reachable from the command
// line, and held to the rules that every export follows (a grade export
// refuses an anonymous lesson, the output never replaces the lesson file,
// the remotes not on the roster are counted for a gradebook).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "classroom/class_options.h"
#include "classroom/export_lesson.h"
#include "program/path_text.h"
#include "tests/lesson/lesson_folder.h"
#include "tests/lesson/model_lessons.h"
#include "tests/support/file_text.h"

namespace ombrivote::classroom {
namespace {

namespace fs = std::filesystem;
using Fault = ExportOutcome::Fault;

// Ann on the roster with a student ID and a remote that is not on it.
lesson::Lesson Graded(bool anonymous)
{
    lesson::Lesson lesson = lesson::ClassOf(
        {lesson::QuestionOf(1, "B", lesson::CountingRule::Last, {lesson::RoundOf(1, {"AAAAAAAA:B", "CCCCCCCC:B"})})});
    lesson.roster.resize(1);
    lesson.roster[0].studentID = "S1";
    lesson.anonymous = anonymous;
    return lesson;
}

std::string Written(const ExportFormatInfo& format)
{
    return std::string(format.name) + (format.argument.empty() ? "" : ":gradebook.csv");
}

struct Folder {
    testing::LessonFolder folder;
    fs::path lessonFile = folder / "7b.lesson";
    Folder()
    {
        std::ofstream(lessonFile) << "the lesson";
        std::ofstream(folder / "gradebook.csv", std::ios::binary)
            << "Student,ID,SIS User ID,SIS Login ID,Section\r\n    Points Possible,,,,\r\nAnn,1,S1,ann,7b\r\n";
    }
    ExportRequest Request(const ExportFormatInfo& format, const fs::path& output) const
    {
        return {format.format, Shown(output), format.gradebook ? Shown(folder / "gradebook.csv") : ""};
    }
};

TEST(ExportFormatList, EveryFormatIsTakenByTheCommandLineUnderItsOwnName)
{
    std::set<std::string_view> names;
    for (const ExportFormatInfo& format : ExportFormats) {
        SCOPED_TRACE(format.name);
        EXPECT_TRUE(names.insert(format.name).second) << "two formats of one name";
        EXPECT_EQ(&InfoOf(format.format), &format);
        const std::string written = Written(format);
        // export takes the formats of one lesson, term those of a term.
        for (const bool term : {false, true}) {
            const std::string_view arguments[] = {term ? "term" : "export", term ? "7b" : "7b.lesson", "--format",
                                                  written};
            const ParsedClassCommandLine parsed = ParseClassCommandLine(arguments);
            if (term ? format.ofTerm : format.ofLesson) {
                ASSERT_EQ(parsed.action, ParsedClassCommandLine::Action::Run) << parsed.error;
                EXPECT_EQ(parsed.options.format, format.format);
            } else {
                EXPECT_EQ(parsed.action, ParsedClassCommandLine::Action::UsageError) << (term ? "term" : "export");
            }
        }
        EXPECT_NE(ClassHelpText().find(written.substr(0, format.name.size())), std::string::npos);
        // A window's format offers a file name of its own.
        if (format.windowLetter != 0)
            EXPECT_TRUE(format.suffix.ends_with(".csv"));
    }
}

TEST(ExportFormatList, AGradeExportRefusesAnAnonymousLessonAndTheOthersAreMade)
{
    for (const ExportFormatInfo& format : ExportFormats) {
        if (!format.ofLesson)
            continue;
        SCOPED_TRACE(format.name);
        Folder f;
        const fs::path output = f.folder / "out.csv";
        const ExportOutcome outcome = ExportLesson(Graded(true), f.lessonFile, f.Request(format, output));
        EXPECT_EQ(outcome.fault, format.grades ? Fault::Anonymous : Fault::None) << outcome.cause;
        EXPECT_EQ(fs::exists(output), !format.grades);
    }
}

TEST(ExportFormatList, NoFormatWritesOverTheLessonFile)
{
    for (const ExportFormatInfo& format : ExportFormats) {
        if (!format.ofLesson)
            continue;
        SCOPED_TRACE(format.name);
        Folder f;
        // Named another way, the same file.
        const fs::path same = f.folder / "." / "7b.lesson";
        const ExportOutcome outcome = ExportLesson(Graded(false), f.lessonFile, f.Request(format, same));
        EXPECT_EQ(outcome.fault, Fault::IsTheLessonFile);
        EXPECT_EQ(testing::FileText(f.lessonFile), "the lesson");
        // On standard output there is no file to replace.
        ExportRequest toOutput = f.Request(format, same);
        toOutput.output.clear();
        const MadeExport made = MakeExport(Graded(false), f.lessonFile, toOutput);
        EXPECT_EQ(made.outcome.fault, Fault::None) << made.outcome.cause;
        EXPECT_FALSE(made.text.empty());
    }
}

TEST(ExportFormatList, TheRemotesNotOnTheRosterAreCountedForAGradebook)
{
    for (const ExportFormatInfo& format : ExportFormats) {
        if (!format.ofLesson)
            continue;
        SCOPED_TRACE(format.name);
        Folder f;
        const fs::path output = f.folder / "out.csv";
        const ExportOutcome outcome = ExportLesson(Graded(false), f.lessonFile, f.Request(format, output));
        ASSERT_EQ(outcome.fault, Fault::None) << outcome.cause;
        EXPECT_EQ(outcome.notOnRoster, format.grades ? 1 : 0);
        const std::string text = testing::FileText(output);
        EXPECT_EQ(text.starts_with("\xEF\xBB\xBF"), format.byteOrderMark) << text;
    }
}

}  // namespace
}  // namespace ombrivote::classroom
