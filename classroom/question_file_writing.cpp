/*
 * Writes questions as GIFT or Aiken text, building the whole file in one string. GIFT can express
 * several right options or none, so it leaves nothing out; Aiken cannot, and its writer checks a
 * question before writing any of it, so a refused one adds a line to leftOut and nothing to the
 * text.
 */
#include "classroom/question_file_writing.h"

#include <cstdio>
#include <string_view>

namespace ombrivote::classroom {

namespace {

std::string GiftEscaped(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        // Handled before the escaping below, so the backslash written here is not doubled. A
        // backslash in the text itself is, which keeps a typed "\n" apart from a line break.
        if (c == '\n') {
            escaped += "\\n";
            continue;
        }
        if (std::string_view("~=#{}:\\").find(c) != std::string_view::npos)
            escaped.push_back('\\');
        escaped.push_back(c);
    }
    return escaped;
}

// A weight in per cent as GIFT writes it: "50", "33.33333".
std::string Weight(std::size_t rightOptions)
{
    // Needs at least one right option, or it would divide by zero; GiftFileOf calls it just for an
    // option that is in the key.
    char text[32];
    std::snprintf(text, sizeof text, "%.5f", 100.0 / static_cast<double>(rightOptions));
    std::string weight = text;
    // The zeros go first and then a bare point: "50.00000" becomes "50." and then "50". The point
    // keeps the zeros of "100" from being cut.
    weight.erase(weight.find_last_not_of('0') + 1);
    if (weight.back() == '.')
        weight.pop_back();
    return weight;
}

bool InKey(const FileQuestion& question, std::size_t option)
{
    return question.key.find(static_cast<char>('A' + option)) != std::string::npos;
}

std::string Named(std::size_t index)
{
    return "question " + std::to_string(index + 1);
}

}  // namespace

WrittenQuestionFile GiftFileOf(std::span<const FileQuestion> questions)
{
    WrittenQuestionFile file;
    for (std::size_t k = 0; k < questions.size(); ++k) {
        const FileQuestion& question = questions[k];
        // Counts the right letters that have an option, not the length of the key, so the weights
        // written add up to 100 within rounding.
        std::size_t right = 0;
        for (std::size_t o = 0; o < question.options.size(); ++o)
            right += InKey(question, o) ? 1 : 0;
        // "=" alone would be a short answer question: one option that is
        // right, or all of them, is weighted.
        const bool weighted = right > 1 || right == question.options.size();
        file.text += "// " + Named(k) + "\n" + GiftEscaped(question.text) + " {\n";
        for (std::size_t o = 0; o < question.options.size(); ++o) {
            const bool inKey = InKey(question, o);
            file.text += !inKey ? "~" : weighted ? "~%" + Weight(right) + "%" : "=";
            file.text += GiftEscaped(question.options[o]) + "\n";
        }
        // The blank line separates the questions; breaks inside a text are escaped, so none can
        // split a question.
        file.text += "}\n\n";
    }
    return file;
}

WrittenQuestionFile AikenFileOf(std::span<const FileQuestion> questions)
{
    WrittenQuestionFile file;
    for (std::size_t k = 0; k < questions.size(); ++k) {
        const FileQuestion& question = questions[k];
        bool emptyOption = false;
        for (const std::string& option : question.options)
            emptyOption = emptyOption || option.find_first_not_of(' ') == std::string::npos;
        std::string why;
        // The first reason that fits is the one reported.
        if (question.key.size() > 1)
            why = "has " + std::to_string(question.key.size()) + " right letters (" + question.key + ")";
        else if (question.key.empty())
            why = "has no right letter";
        else if (emptyOption)
            why = "has an option without a text";
        if (!why.empty()) {
            // Named by its place in the list given, so the number stays right when earlier
            // questions were left out.
            file.leftOut.push_back(Named(k) + " " + why + ", which Aiken cannot hold: export it as GIFT");
            continue;
        }
        // A blank line would end the question.
        std::string_view text = question.text;
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            const std::string_view line = text.substr(0, end);
            if (line.find_first_not_of(' ') != std::string_view::npos)
                file.text += std::string(line) + "\n";
            // The last line has no '\n' after it, and the empty view then ends the loop.
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        }
        for (std::size_t o = 0; o < question.options.size(); ++o)
            file.text += std::string(1, static_cast<char>('A' + o)) + ". " + question.options[o] + "\n";
        file.text += "ANSWER: " + question.key + "\n\n";
    }
    return file;
}

}  // namespace ombrivote::classroom
