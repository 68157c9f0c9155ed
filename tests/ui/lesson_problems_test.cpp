// What keeps a lesson from opening, from the program's own OpenLesson on
// real files: one line for the console as the command line has always said
// it, and a teacher's text for the windows, without the console's prefix,
// naming the file and the cause.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "classroom/lesson_run.h"
#include "program/path_text.h"
#include "tests/lesson/lesson_folder.h"
#include "tests/votelog/scripted_console.h"
#include "ui/lesson/lesson_problems.h"

namespace ombrivote {
namespace {

using What = classroom::LessonProblem::What;

TEST(LessonProblems, AreSaidOnTheConsoleAsBeforeAndToATeacherInWordsOfTheirOwn)
{
    const struct {
        const char* what;
        std::string lesson;  // --lesson, a name in the folder; or empty
        std::string roster;  // --roster, a name in the folder; or empty
        What expected;
        std::vector<std::string> console;  // in the line after "ombrivote-class: "
        std::vector<std::string> teacher;  // in the teacher's text
    } cases[] = {
        {"a lesson file that is no lesson",
         "notes.lesson",
         "",
         What::LessonNotOpened,
         {"cannot open the lesson file '", "notes.lesson'"},
         {"The lesson ", "notes.lesson could not be opened, so it did not go on.\r\nCannot open the lesson file '"}},
        {"a roster with a line it cannot take",
         "",
         "bad.csv",
         What::RosterRefused,
         {"roster '", "bad.csv' line "},
         {"The roster ", "bad.csv is not a roster this program can use: line ", "Mend the file"}},
        {"a folder given as the roster",
         "",
         ".",
         What::RosterUnread,
         {"cannot read the roster '"},
         {"The roster ", "could not be read (", "Choose another roster, or start without one."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::LessonFolder folder;
        std::ofstream(folder / "notes.lesson") << "not a lesson";
        std::ofstream(folder / "bad.csv") << "name,remote\nAnn,not a remote\n";
        classroom::ClassOptions options;
        options.folder = Shown(folder.Path());
        if (!c.lesson.empty())
            options.lessonPath = Shown(folder / c.lesson);
        if (!c.roster.empty())
            options.rosterPath = Shown(folder / c.roster);
        testing::ScriptedConsole console;
        const classroom::ClassSystem system{console, [] { return nullptr; }, [] { return lesson::UnixMs(0); }};
        std::ostringstream notes;
        classroom::LessonOpening opening = classroom::OpenLesson(options, system, notes);
        ASSERT_FALSE(opening.opened);
        EXPECT_EQ(opening.problem.what, c.expected);

        const std::string line = classroom::ConsoleLine(opening.problem);
        EXPECT_TRUE(line.starts_with("ombrivote-class: ")) << line;
        EXPECT_TRUE(line.ends_with("\n")) << line;
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        for (const std::string& part : c.console)
            EXPECT_NE(line.find(part), std::string::npos) << line;

        const std::string text = TeachersWords(opening.problem);
        EXPECT_EQ(text.find("ombrivote-class:"), std::string::npos) << text;
        EXPECT_TRUE(text.ends_with(".")) << text;
        for (const std::string& part : c.teacher)
            EXPECT_NE(text.find(part), std::string::npos) << text;
        // Nothing made of a lesson that did not open.
        EXPECT_FALSE(std::filesystem::exists(folder / "bad.lesson"));
    }
}

}  // namespace
}  // namespace ombrivote
