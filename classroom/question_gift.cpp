// GIFT question files, as Moodle reads them: questions between blank
// lines, "//" comment lines, "$CATEGORY:" lines, the answers in { }.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "classroom/question_readers.h"
#include "program/path_text.h"
#include "protocol/utf8.h"

namespace ombrivote::classroom::question_files {

namespace {

// The place of the first `c` at or after `from` that no backslash escapes.
std::size_t Unescaped(std::string_view text, char c, std::size_t from = 0)
{
    // A backslash takes the character after it out of the search, whatever it is, so in \\{ the
    // second backslash is used up and the brace is found. The scan does not look back: `from` must
    // not point just behind an escaping backslash. A `from` past the end gives npos.
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == c)
            return i;
    }
    return std::string_view::npos;
}

std::size_t UnescapedPair(std::string_view text, std::string_view pair, std::size_t from = 0)
{
    // The second character needs no escape test of its own, since it stands directly behind the
    // first, which is no backslash here. After a miss the search goes on one character later, so
    // overlapping places are tried too.
    for (std::size_t i = Unescaped(text, pair[0], from); i != std::string_view::npos;
         i = Unescaped(text, pair[0], i + 1))
        if (text.substr(i, pair.size()) == pair)
            return i;
    return std::string_view::npos;
}

// GIFT's escapes taken out: \~ \= \# \{ \} \: \\ as the character, \n as a
// line end; any other backslash stays.
std::string Unescape(std::string_view text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash and its character are used up together, so \\n gives a backslash and an n,
        // not a line end. A backslash at the very end has nothing to escape and is kept.
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (std::string_view("~=#{}:\\").find(next) != std::string_view::npos) {
                plain.push_back(next);
                ++i;
                continue;
            }
            if (next == 'n') {
                plain.push_back('\n');
                ++i;
                continue;
            }
        }
        plain.push_back(text[i]);
    }
    return plain;
}

enum class TextFormat { Plain, Html };

// The format tag at the start of `text` ("[html]"), taken off.
std::optional<TextFormat> TakeFormat(std::string_view& text)
{
    // The caller's view is trimmed even when no tag is found. Nothing returned means untagged,
    // which lets each caller choose its fallback: plain for a question, the question's own format
    // for its options.
    text = Trimmed(text);
    static const std::pair<std::string_view, TextFormat> Tags[] = {{"[html]", TextFormat::Html},
                                                                   {"[moodle]", TextFormat::Html},
                                                                   {"[plain]", TextFormat::Plain},
                                                                   {"[markdown]", TextFormat::Plain}};
    for (const auto& [tag, format] : Tags)
        if (text.starts_with(tag)) {
            text = Trimmed(text.substr(tag.size()));
            return format;
        }
    return std::nullopt;
}

std::string Shown(std::string_view text, TextFormat format)
{
    // The escapes go first, so that markup typed as <img alt\="map"> is proper HTML by the time
    // its tags are read.
    const std::string plain = Unescape(text);
    return format == TextFormat::Html ? PlainTextOfHtml(plain) : TrimmedLines(plain);
}

struct GiftAnswer {
    char mark = '~';  // '=' right, '~' wrong or weighted
    // A view into the block given to AnswersOf, valid as long as that text is.
    std::string_view text;
    std::optional<double> weight;  // "%50%", in per cent
};

// The answers between { and }: each starts at a '=' or '~' that no
// backslash escapes, its feedback after '#' dropped. Nothing when text
// stands before the first mark.
std::optional<std::vector<GiftAnswer>> AnswersOf(std::string_view block)
{
    std::vector<GiftAnswer> answers;
    std::size_t i = 0;
    const auto nextMark = [&](std::size_t from) {
        // npos is the largest std::size_t, so the minimum is the nearer mark, and npos comes out
        // when neither is left.
        return std::min(Unescaped(block, '=', from), Unescaped(block, '~', from));
    };
    i = nextMark(0);
    // An empty block passes this test and gives an empty list, not nullopt; the caller refuses
    // both.
    if (!Trimmed(block.substr(0, std::min(i, block.size()))).empty())
        return std::nullopt;
    while (i != std::string_view::npos) {
        const std::size_t next = nextMark(i + 1);
        GiftAnswer answer;
        answer.mark = block[i];
        // For "=right ~wrong" the first mark is at 0 and the next at 7, so the text is the 6
        // characters "right ", trimmed below.
        std::string_view text = block.substr(i + 1, (next == std::string_view::npos ? block.size() : next) - i - 1);
        text = text.substr(0, std::min(Unescaped(text, '#'), text.size()));
        text = Trimmed(text);
        // "%50%Paris" has its second % at 3: the number is "50" and the text left is "Paris".
        if (text.starts_with('%')) {
            const std::size_t end = text.find('%', 1);
            double weight = 0;
            if (end != std::string_view::npos) {
                const std::string_view number = text.substr(1, end - 1);
                const auto [at, error] = std::from_chars(number.data(), number.data() + number.size(), weight);
                // The whole of what stands between the signs must be a number. Otherwise the text
                // keeps its signs, so an option such as "%5 or 10%" is shown as typed.
                if (error == std::errc() && at == number.data() + number.size()) {
                    answer.weight = weight;
                    text = Trimmed(text.substr(end + 1));
                }
            }
        }
        answer.text = text;
        answers.push_back(answer);
        i = next;
    }
    return answers;
}

void ReadGiftQuestion(std::string_view block, std::size_t line, const std::string& category, QuestionFileResult& result)
{
    const auto skip = [&](std::string why) { result.skipped.push_back({line, std::move(why)}); };
    std::string title;
    std::string_view rest = Trimmed(block);
    if (rest.starts_with("::")) {
        // The search starts at 2, behind the opening "::". In "::Capital::" the end is at 9 and
        // the title is the 7 characters between. With no closing pair the text stays whole and
        // there is no title.
        const std::size_t end = UnescapedPair(rest, "::", 2);
        if (end != std::string_view::npos) {
            title = TrimmedLines(Unescape(rest.substr(2, end - 2)));
            rest = rest.substr(end + 2);
        }
    }
    // The checks from here on go from the whole shape to the answers inside, and the first that
    // fails names the reason. An escaped \{ in the question's text does not count as the start of
    // the answers.
    const std::size_t open = Unescaped(rest, '{');
    if (open == std::string_view::npos) {
        skip("no answers in { }: a description, not a question");
        return;
    }
    const std::size_t close = Unescaped(rest, '}', open + 1);
    if (close == std::string_view::npos) {
        skip("the { of its answers is not closed by a }");
        return;
    }
    std::string_view before = rest.substr(0, open);
    std::string_view after = Trimmed(rest.substr(close + 1));
    if (Unescaped(after, '{') != std::string_view::npos) {
        skip("more than one set of answers in { } (an embedded answers question)");
        return;
    }
    // Takes the tag off `before`, so it does not show in the text. The format found also holds for
    // the text behind the answers and for options without a tag.
    const TextFormat format = TakeFormat(before).value_or(TextFormat::Plain);
    FileQuestion question;
    question.line = line;
    question.group = category;
    question.text = Shown(before, format);
    // "The sky is {=blue ~red} today." becomes "The sky is _____ today."
    if (!after.empty()) {
        // A missing word question: the answers stand in the gap.
        question.text += (question.text.empty() ? "_____ " : " _____ ") + Shown(after, format);
    }
    if (question.text.empty())
        question.text = title;

    const std::string_view answers = Trimmed(rest.substr(open + 1, close - open - 1));
    if (answers.empty()) {
        skip(NotAnswerable("essay"));
        return;
    }
    if (answers.starts_with('#')) {
        skip(NotAnswerable("numerical"));
        return;
    }
    // Feedback is cut off first, so "TRUE#No.#Yes." is read as "true". This has to come before
    // AnswersOf, which gives nothing for a block without a leading = or ~.
    const std::string trueFalse =
        AsciiLower(Trimmed(answers.substr(0, std::min(Unescaped(answers, '#'), answers.size()))));
    if (trueFalse == "t" || trueFalse == "true" || trueFalse == "f" || trueFalse == "false") {
        question.options = {"True", "False"};
        question.key = trueFalse[0] == 't' ? "A" : "B";
        result.questions.push_back(std::move(question));
        return;
    }
    const std::optional<std::vector<GiftAnswer>> read = AnswersOf(answers);
    if (!read || read->empty()) {
        skip("its answers in { } start with neither = nor ~");
        return;
    }
    // Must come before the short answer test: matching pairs such as "=cat -> chat" all begin with
    // =, and would be named short answers there.
    if (std::any_of(read->begin(), read->end(),
                    [](const GiftAnswer& a) { return UnescapedPair(a.text, "->") != std::string_view::npos; })) {
        skip(NotAnswerable("matching"));
        return;
    }
    // With = marks alone there is no wrong option to choose against. A block of ~ marks alone goes
    // on, as its weights may still give a key.
    if (std::none_of(read->begin(), read->end(), [](const GiftAnswer& a) { return a.mark == '~'; })) {
        skip(NotAnswerable("short answer"));
        return;
    }
    // Keeps the letters made below within A to F.
    if (read->size() > MaxQuestionOptions) {
        skip(TooManyOptions(read->size()));
        return;
    }
    for (std::size_t k = 0; k < read->size(); ++k) {
        const GiftAnswer& answer = (*read)[k];
        std::string_view text = answer.text;
        const TextFormat optionFormat = TakeFormat(text).value_or(format);
        std::string shown = Shown(text, optionFormat);
        // An option is kept on one line, though \n or HTML paragraphs may have given it several.
        std::replace(shown.begin(), shown.end(), '\n', ' ');
        question.options.push_back(std::move(shown));
        // "~%50%one ~%50%two ~%-100%three" gives the key "AB". A = counts as right whatever its
        // weight; when nothing is right the key stays empty and the question is still kept.
        if (answer.mark == '=' || (answer.weight && *answer.weight > 0))
            question.key.push_back(static_cast<char>('A' + k));
    }
    result.questions.push_back(std::move(question));
}

bool IsComment(std::string_view line)
{
    // Spaces may stand before the slashes. Slashes further on in a line, as in a web address, are
    // part of the text.
    return Trimmed(line).starts_with("//");
}

bool IsCategory(std::string_view line)
{
    // The ten characters of "$category:" are compared in any letter case; ReadGift cuts off the
    // same ten.
    return AsciiLower(Trimmed(line).substr(0, 10)) == "$category:";
}

}  // namespace

// Counts the unescaped { outside comment lines, as a measure of how much the text looks like GIFT.
// The } may stand on another line, since answers often run over several, but without one anywhere
// the count is 0.
std::size_t GiftSigns(const std::vector<TextLine>& lines)
{
    std::size_t opened = 0;
    bool closed = false;
    for (const TextLine& line : lines) {
        if (IsComment(line.text))
            continue;
        for (std::size_t at = Unescaped(line.text, '{'); at != std::string_view::npos;
             at = Unescaped(line.text, '{', at + 1))
            ++opened;
        closed = closed || Unescaped(line.text, '}') != std::string_view::npos;
    }
    return closed ? opened : 0;
}

void ReadGift(const std::vector<TextLine>& lines, QuestionFileResult& result)
{
    std::string category;
    std::string block;
    std::size_t blockLine = 0;
    const auto flush = [&] {
        // A blockLine of 0 means that no question has begun, so several blank lines in a row give
        // no empty questions. This rests on lines being numbered from 1.
        if (blockLine != 0)
            ReadGiftQuestion(block, blockLine, category, result);
        block.clear();
        blockLine = 0;
    };
    for (const TextLine& line : lines) {
        // Tested before the blank line, so a comment amid a question neither ends it nor enters
        // its text.
        if (IsComment(line.text))
            continue;
        if (Trimmed(line.text).empty()) {
            flush();
            continue;
        }
        // A category line counts where a question could start; within a block it is text. It opens
        // no block, so a question may follow on the next line, and it holds for every question up
        // to the next category.
        if (blockLine == 0 && IsCategory(line.text)) {
            category = CategoryName(Trimmed(line.text).substr(10));
            continue;
        }
        // The first line gives the question its number; later ones are joined with a line end, so
        // the block keeps its lines.
        if (blockLine == 0)
            blockLine = line.number;
        else
            block += '\n';
        block += line.text;
    }
    // The last question may have no blank line after it.
    flush();
}

}  // namespace ombrivote::classroom::question_files
