/*
 * Turns the problem that kept a lesson from opening into a text for the teacher. The kind of
 * problem chooses a translated sentence, and the file, folder, line and cause fill its gaps.
 * Causes that stand on their own are first made into sentences; those inside a sentence are used
 * as they come.
 */
#include "ui/lesson/lesson_problems.h"

#include "ui/framework/translation.h"

namespace ombrivote {

namespace {

std::string T(std::string_view text)
{
    // These texts belong to no single window, so they are looked up under a name of their own.
    return Translate("LessonProblems", text);
}

// A line of the program's own ("cannot open the lesson file 'x': ..."), as
// a sentence: capital first, full stop last.
std::string Sentence(std::string line)
{
    // Only a to z are raised, so a first byte outside ASCII is left alone and a UTF-8 letter is
    // not broken. "disk full" becomes "Disk full.", and an empty line stays empty.
    if (!line.empty() && line[0] >= 'a' && line[0] <= 'z')
        line[0] = static_cast<char>(line[0] - 'a' + 'A');
    if (!line.empty() && !line.ends_with('.'))
        line += '.';
    return line;
}

}  // namespace

std::string TeachersWords(const classroom::LessonProblem& problem)
{
    using What = classroom::LessonProblem::What;
    // What::None and a value outside the list give an empty text. With no default, a compiler can
    // warn when a new kind has no words here.
    switch (problem.what) {
    case What::None:
        break;
    case What::NoSuchLesson:
        // The folder is named only when the problem carries one, so the text never shows an empty
        // place for it.
        return problem.folder.empty()
                   ? WithArguments(T("There is no lesson \"%1\". Choose one of today's lessons, or start a new one."),
                                   {problem.file})
                   : WithArguments(T("There is no lesson \"%1\", neither here nor in the lesson folder %2. Choose "
                                     "one of today's lessons, or start a new one."),
                                   {problem.file, problem.folder});
    case What::NoLessonFolder:
        return T(
            "There is no folder to keep the lesson in: this account has neither a data folder nor a home "
            "folder. Ask the school's IT staff to give it one.");
    case What::FolderNotMade:
        return WithArguments(T("The lesson folder %1 could not be made, so the lesson did not start.\r\n%2"),
                             {problem.file, Sentence(problem.why)});
    case What::LessonNotOpened:
        return WithArguments(T("The lesson %1 could not be opened, so it did not go on.\r\n%2"),
                             {problem.file, Sentence(problem.why)});
    case What::LessonNotCreated:
        return WithArguments(T("A new lesson could not be saved in %1, so the lesson did not start.\r\n%2"),
                             {problem.file, Sentence(problem.why)});
    case What::RosterUnread:
        // The cause stands in brackets within the sentence, so it gets no capital and no full
        // stop.
        return WithArguments(T("The roster %1 could not be read (%2). Choose another roster, or start without one."),
                             {problem.file, problem.why});
    case What::RosterRefused:
        return WithArguments(T("The roster %1 is not a roster this program can use: line %2, %3. Mend the file, "
                               "or start without a roster."),
                             {problem.file, std::to_string(problem.line), problem.why});
    case What::QuestionsRefused:
        return WithArguments(T("The questions could not be taken from %1.\r\n%2 Choose another question file "
                               "(Aiken, CSV, GIFT or Moodle XML), or start without one."),
                             {problem.file, Sentence(problem.why)});
    }
    return {};
}

}  // namespace ombrivote
