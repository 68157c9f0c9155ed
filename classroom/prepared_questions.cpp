/*
 * Turns questions read from a question file into lesson questions and back, and carries out the
 * run commands that change or add questions. Loading notes the skipped questions, then trims and
 * numbers the rest; the engine sees none of them until the whole list is built. The command
 * handler lets the engine make a change first and prints afterwards, taking texts from the
 * engine's model, so the echo shows what was kept rather than what was typed.
 */
#include "classroom/prepared_questions.h"

#include <algorithm>
#include <cmath>

#include "classroom/class_options.h"
#include "classroom/question_file_writing.h"
#include "program/outside_file.h"

namespace ombrivote::classroom {

using namespace lesson;

namespace {

// The most points a question scores.
constexpr double MaxPoints = 1000;

}  // namespace

Question LessonQuestionOf(const FileQuestion& from, int number)
{
    Question question;
    question.number = number;
    question.text = PlainLines(from.text, MaxQuestionTextCharacters);
    // Cut from the cleaned text, so title and text agree. For a text of one line find gives npos
    // and substr takes all of it.
    question.title = PlainText(std::string_view(question.text).substr(0, question.text.find('\n')), MaxTitleCharacters);
    for (std::size_t k = 0; k < std::min<std::size_t>(from.options.size(), Letters); ++k)
        question.options.push_back(PlainText(from.options[k], MaxOptionCharacters));
    // A key that does not parse leaves the question without a key; the question itself is kept.
    question.key = AnswerKey::Parse(from.key).value_or(AnswerKey());
    // Clamped before rounding, so that a huge figure cannot overflow the int: 5000 becomes 1000,
    // 1.5 becomes 2.
    if (from.points)
        question.points = static_cast<int>(std::lround(std::clamp(*from.points, 0.0, MaxPoints)));
    if (from.seconds && *from.seconds > 0 && *from.seconds <= MaxSeconds)
        question.seconds = from.seconds;
    return question;
}

FileQuestion FileQuestionOf(const Question& from)
{
    FileQuestion question;
    question.text = !from.text.empty()    ? from.text
                    : !from.title.empty() ? from.title
                                          : "Question " + std::to_string(from.number);
    question.options = from.options;
    // A question typed on the spot has no options' texts: its letters
    // stand for them, A to D or up to its last right letter.
    if (question.options.empty()) {
        const std::string key = from.key.Text();
        // back() stands for the highest right letter, so this needs Text() to give the letters in
        // order. No key, or key B, runs to D; key F runs to F.
        const char last = std::max('D', key.empty() ? 'A' : key.back());
        for (char letter = 'A'; letter <= last; ++letter)
            question.options.emplace_back(1, letter);
    }
    question.key = from.key.Text();
    question.points = from.points;
    question.seconds = from.seconds;
    return question;
}

WrittenQuestionFile LessonQuestionFile(const Lesson& lesson, bool gift)
{
    std::vector<FileQuestion> questions;
    for (const Question& question : lesson.questions)
        questions.push_back(FileQuestionOf(question));
    return gift ? GiftFileOf(questions) : AikenFileOf(questions);
}

PreparedQuestionsRead LoadPreparedQuestions(const std::string& path, std::ostream& notes)
{
    using What = LessonProblem::What;
    PreparedQuestionsRead result;
    const QuestionFileResult read = ReadQuestionFile(path);
    if (!read.error.empty()) {
        result.problem = {What::QuestionsRefused, path, {}, read.error, read.errorLine};
        return result;
    }
    const std::string name = QuotedFileName(path);
    // Written before the check for an empty result, so that a file whose questions were all
    // skipped still tells why.
    for (const SkippedQuestion& skipped : read.skipped)
        notes << ProgramName << ": " << name << " line " << skipped.line << ": question skipped: " << skipped.why
              << '\n';
    if (read.questions.empty()) {
        result.problem = {What::QuestionsRefused, path, {}, name + ": no question the remotes can answer"};
        return result;
    }
    std::vector<Question> questions;
    // Numbered by the questions kept so far, so a skipped one leaves no gap.
    for (const FileQuestion& question : read.questions)
        questions.push_back(LessonQuestionOf(question, static_cast<int>(questions.size()) + 1));
    result.questions = std::move(questions);
    return result;
}

bool CarryQuestionCommand(LessonEngine& engine, const RunCommand& command, std::ostream& out, std::ostream& err)
{
    // 0 means the current question. The resolved number serves the messages and the lookups; the
    // engine gets the command's own value.
    const int number = command.question == 0 ? engine.CurrentQuestion() : command.question;
    const std::string name = "question " + std::to_string(number);
    switch (command.kind) {
    case RunCommand::Kind::Text:
        if (!engine.SetText(command.question, command.text))
            return false;
        // The lookup is dereferenced without a check, so it must stay after SetText has accepted
        // the question.
        out << name << " text:\n" << AskedLines(*engine.Model().FindQuestion(number)) << std::flush;
        return true;
    case RunCommand::Kind::Option:
        if (!engine.SetOption(command.question, command.option, command.text))
            return false;
        out << name << " option " << LetterOf(command.option) << ": "
            << engine.Model().FindQuestion(number)->OptionText(command.option) << '\n'
            << std::flush;
        return true;
    case RunCommand::Kind::Time:
        if (!engine.SetSeconds(command.question, command.seconds))
            return false;
        out << name << " time limit: "
            << (command.seconds ? std::to_string(*command.seconds) + (*command.seconds == 1 ? " second" : " seconds")
                                : std::string("none"))
            << '\n'
            << std::flush;
        return true;
    case RunCommand::Kind::Questions: {
        // A file refused is not the engine's refusal: said here, and done.
        PreparedQuestionsRead prepared = LoadPreparedQuestions(command.text, err);
        if (!prepared.questions) {
            err << ConsoleLine(prepared.problem) << std::flush;
            return true;
        }
        // Counted before the vector is moved into the engine. Three questions added from number 4
        // give 4 + 3 - 1, "4 to 6".
        const std::size_t count = prepared.questions->size();
        const int first = engine.AddQuestions(std::move(*prepared.questions));
        out << count << (count == 1 ? " question" : " questions") << " prepared: " << first << " to "
            << first + static_cast<int>(count) - 1 << '\n'
            << std::flush;
        return true;
    }
    // Other kinds of command are not handled here and do not count as refused.
    default:
        return true;
    }
}

}  // namespace ombrivote::classroom
