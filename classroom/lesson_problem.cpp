/*
 * Words a failed lesson opening as the single line the command line prints. A switch on the failed
 * step picks the sentence, the program's name goes in front and a line feed behind. Some steps
 * pass `why` through as it stands, others build a sentence around the file, the folder or the
 * roster line.
 */
#include "classroom/lesson_problem.h"

#include "classroom/class_options.h"
#include "program/outside_file.h"

namespace ombrivote::classroom {

std::string ConsoleLine(const LessonProblem& problem)
{
    using What = LessonProblem::What;
    std::string line;
    switch (problem.what) {
    // No problem gives an empty text, without even the program's name or a line feed, so nothing
    // is printed for it.
    case What::None:
        return {};
    case What::NoSuchLesson: {
        // Quoted once, since the name stands twice in the sentence.
        const std::string name = QuotedOutsideText(problem.file, QuotedFileNameCharacters);
        line =
            "no lesson '" + name + "' here"
            + (problem.folder.empty() ? std::string() : " nor in the lesson folder " + QuotedFileName(problem.folder))
            + "; 'ombrivote-class list' shows the lessons, and a path (./" + name + ") starts a new lesson file";
        break;
    }
    case What::NoLessonFolder:
        line =
            "no lesson folder: neither the data folder nor the home folder is known; give --folder DIR or "
            "--lesson FILE";
        break;
    case What::FolderNotMade:
    case What::LessonNotOpened:
    case What::LessonNotCreated:
        line = problem.why;
        break;
    case What::RosterUnread:
        line = "cannot read the roster " + QuotedFileName(problem.file) + ": " + problem.why;
        break;
    case What::RosterRefused:
        line = "roster " + QuotedFileName(problem.file) + " line " + std::to_string(problem.line) + ": " + problem.why;
        break;
    case What::QuestionsRefused:
        line = problem.why;
        break;
    }
    return std::string(ProgramName) + ": " + line + "\n";
}

}  // namespace ombrivote::classroom
