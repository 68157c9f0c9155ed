// What kept a lesson from opening: which step, which file, why. The command
// line says it as one line (ConsoleLine); each window words it for a
// teacher (ui/lesson/lesson_problems.h).
#pragma once

#include <cstddef>
#include <string>

namespace ombrivote::classroom {

struct LessonProblem {
    enum class What {
        None,
        NoSuchLesson,      // --lesson's bare name is neither here nor in the lesson folder
        NoLessonFolder,    // neither the data folder nor the home folder is known
        FolderNotMade,     // the lesson folder cannot be made (why: the folder's line)
        LessonNotOpened,   // the lesson file cannot be opened or read (why: the lesson file's line)
        LessonNotCreated,  // a new lesson file cannot be made (why: the lesson file's line)
        RosterUnread,      // the roster file cannot be read (why: the cause)
        RosterRefused,     // the roster is not one (line, why)
        QuestionsRefused,  // the question file gives no question (why names the file; line, or 0)
    };
    What what = What::None;
    std::string file;      // the lesson, the roster or the folder, as given or found, unquoted
    std::string folder;    // NoSuchLesson: the lesson folder looked in, or empty
    std::string why;       // the cause, in the program's words
    std::size_t line = 0;  // RosterRefused: the line of the fault, from 1, or 0

    explicit operator bool() const { return what != What::None; }
};

// "ombrivote-class: ...", ending in LF, as the command line says it.
std::string ConsoleLine(const LessonProblem& problem);

}  // namespace ombrivote::classroom
