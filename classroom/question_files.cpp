/*
 * Reads a question file of unknown format into one common result. The bytes are decoded to UTF-8,
 * the format is chosen from signs in the content, with the file's extension deciding only between
 * Aiken and GIFT, and the reader for that format fills in questions, skipped entries, notes or an
 * error. ReadQuestionFile then adds the file's name and line to an error, so readers need not know
 * the path. The text helpers shared by the readers stand here too, among them the one that makes
 * plain text of HTML.
 */
#include "classroom/question_files.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "classroom/question_readers.h"
#include "console/console_requests.h"
#include "program/outside_file.h"
#include "protocol/utf8.h"

namespace ombrivote::classroom {

namespace question_files {

std::vector<TextLine> LinesOf(std::string_view text)
{
    std::vector<TextLine> lines;
    std::size_t begin = 0;
    std::size_t number = 1;
    while (begin < text.size()) {
        std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos)
            end = text.size();
        lines.push_back({text.substr(begin, end - begin), number++});
        // CR LF is one line end. Without this step the LF would count as an empty line, putting
        // later line numbers off and ending Aiken questions early.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        begin = end + 1;
    }
    return lines;
}

std::string_view Trimmed(std::string_view text)
{
    // Text of nothing but white space must return here, since the subtraction below needs a first
    // character.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string TrimmedLines(std::string_view text)
{
    // Blank lines at the start and the end go, while one between two lines of text stays as an
    // empty line.
    std::string lines;
    for (const TextLine& line : LinesOf(text))
        lines += (lines.empty() ? "" : "\n") + std::string(Trimmed(line.text));
    return std::string(Trimmed(lines));
}

std::string TooManyOptions(std::size_t count)
{
    return std::to_string(count) + " options, more than the remotes' six (A to F)";
}

std::string NotAnswerable(std::string_view kind)
{
    return std::string(kind) + ": the remotes answer only A to F";
}

// The entity at html[i] ('&'), decoded into `out`; the characters it took,
// or 0 when it is none known.
std::size_t DecodeEntity(std::string_view html, std::size_t i, std::string& out)
{
    const std::size_t end = html.find(';', i);
    // A name has at most nine characters. The bound keeps a plain '&' from being paired with a
    // semicolon far on in the text.
    if (end == std::string_view::npos || end - i > 10)
        return 0;
    const std::string_view name = html.substr(i + 1, end - i - 1);
    static const std::pair<std::string_view, char32_t> Named[] = {
        {"amp", U'&'},         {"lt", U'<'},         {"gt", U'>'},         {"quot", U'"'},        {"apos", U'\''},
        {"nbsp", U' '},        {"ndash", U'\u2013'}, {"mdash", U'\u2014'}, {"hellip", U'\u2026'}, {"times", U'\u00D7'},
        {"divide", U'\u00F7'}, {"deg", U'\u00B0'},   {"euro", U'\u20AC'},  {"laquo", U'\u00AB'},  {"raquo", U'\u00BB'},
    };
    char32_t code = 0;
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty())
            return 0;
        std::uint32_t value = 0;
        for (const char c : digits) {
            const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                              : hex && std::isxdigit(static_cast<unsigned char>(c))
                                  ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                                  : -1;
            // The value is checked before it grows: at most 0x10FFFF times 16 plus 15 still fits
            // in 32 bits, so a long number cannot wrap round to a valid code.
            if (digit < 0 || value > 0x10FFFF)
                return 0;
            value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
        }
        // Zero, surrogates and values past the end of Unicode are no characters UTF-8 can carry
        // here, so the entity stays as typed.
        if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return 0;
        // The no-break space becomes a plain one, as it does for "nbsp".
        code = value == 0xA0 ? U' ' : value;
    } else {
        const auto found =
            std::find_if(std::begin(Named), std::end(Named), [&](const auto& entry) { return entry.first == name; });
        if (found == std::end(Named))
            return 0;
        code = found->second;
    }
    AppendUtf8(out, code);
    // Counts the '&' and the ';' as well: "&lt;" has end - i = 3 and takes 4 characters.
    return end - i + 1;
}

// "$course$/top/Algebra/Fractions" as teachers name it: "Algebra/Fractions".
std::string CategoryName(std::string_view path)
{
    path = Trimmed(path);
    if (path.starts_with('$')) {
        // The search starts after the first '$', so it finds the closing one: in
        // "$course$/top/Algebra" the "$/" is at 7, and dropping 9 characters leaves "top/Algebra".
        const std::size_t end = path.find("$/", 1);
        if (end != std::string_view::npos)
            path.remove_prefix(end + 2);
    }
    // "top" alone is shorter than the four characters of "top/", hence the min; it leaves an empty
    // name.
    if (path == "top" || path.starts_with("top/"))
        path.remove_prefix(std::min<std::size_t>(path.size(), 4));
    return std::string(path);
}

}  // namespace question_files

namespace {

using namespace question_files;

std::string ExtensionOf(std::string_view fileName)
{
    // Only the part after the last slash of either kind is searched, so the point in
    // "my.files/quiz" gives no extension.
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    return dot == std::string_view::npos ? std::string() : AsciiLower(base.substr(dot + 1));
}

// The value of attribute `name` in the tag `tag` ("img src=... alt=..."), or empty.
std::string AttributeOf(std::string_view tag, std::string_view name)
{
    // Names are searched in the lowered copy but the value is cut from `tag`, so it keeps its
    // capitals. Both must have the same length for the positions to agree.
    const std::string lower = AsciiLower(tag);
    for (std::size_t at = lower.find(name); at != std::string::npos; at = lower.find(name, at + 1)) {
        // The name must follow white space, so "data-alt" is not taken for "alt", nor is the tag's
        // own name.
        if (at == 0 || !std::isspace(static_cast<unsigned char>(lower[at - 1])))
            continue;
        std::size_t i = at + name.size();
        while (i < tag.size() && tag[i] == ' ')
            ++i;
        if (i >= tag.size() || tag[i] != '=')
            continue;
        ++i;
        while (i < tag.size() && tag[i] == ' ')
            ++i;
        if (i >= tag.size())
            return {};
        const char quote = tag[i] == '"' || tag[i] == '\'' ? tag[i] : 0;
        const std::size_t begin = quote ? i + 1 : i;
        // Without quotes the value ends at white space or a slash; a quote that is never closed
        // takes the rest of the tag.
        const std::size_t end = quote ? tag.find(quote, begin) : tag.find_first_of(" \t\r\n/", begin);
        return std::string(tag.substr(begin, (end == std::string_view::npos ? tag.size() : end) - begin));
    }
    return {};
}

}  // namespace

std::string PlainTextOfHtml(std::string_view html)
{
    std::string text;
    // Runs of white space are one space; a line break stands as '\n'.
    const auto space = [&] {
        // Adds nothing at the start, after a space or after a break, so callers may ask for a
        // space without checking what stands before it.
        if (!text.empty() && text.back() != ' ' && text.back() != '\n')
            text.push_back(' ');
    };
    const auto lineEnd = [&] {
        // Spaces before the break are taken off first, and a break is not doubled, so "</p><p>"
        // gives one line end.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        if (!text.empty() && text.back() != '\n')
            text.push_back('\n');
    };
    for (std::size_t i = 0; i < html.size();) {
        const char c = html[i];
        if (c == '<') {
            // Comments are tested before tags, because a '>' inside one would otherwise end it too
            // soon. One that is never closed swallows the rest.
            if (html.substr(i, 4) == "<!--") {
                const std::size_t end = html.find("-->", i + 4);
                i = end == std::string_view::npos ? html.size() : end + 3;
                continue;
            }
            const std::size_t end = html.find('>', i);
            if (end == std::string_view::npos) {
                text.push_back(c);  // a '<' that opens no tag
                ++i;
                continue;
            }
            // The tag without its angle brackets. A closing tag has its slash passed over, so
            // "</p>" and "<p>" are treated alike.
            const std::string_view tag = html.substr(i + 1, end - i - 1);
            std::size_t nameEnd = 0;
            const std::size_t nameBegin = !tag.empty() && tag[0] == '/' ? 1 : 0;
            for (nameEnd = nameBegin; nameEnd < tag.size() && std::isalnum(static_cast<unsigned char>(tag[nameEnd]));)
                ++nameEnd;
            const std::string name = AsciiLower(tag.substr(nameBegin, nameEnd - nameBegin));
            // No name follows, as in "a < b > c", so the '<' is text and reading goes on with the
            // next character.
            if (name.empty()) {
                text.push_back(c);
                ++i;
                continue;
            }
            if (name == "br" || name == "p" || name == "div" || name == "li" || name == "tr" || name == "ul"
                || name == "ol"
                || (name.size() == 2 && name[0] == 'h' && std::isdigit(static_cast<unsigned char>(name[1]))))
                lineEnd();
            else if (name == "img") {
                // A picture is replaced by its alt text, which may hold entities itself and so
                // goes through this same function.
                const std::string alt = AttributeOf(tag, "alt");
                if (!alt.empty()) {
                    space();
                    text += PlainTextOfHtml(alt);
                }
            } else if (name == "td" || name == "th")
                space();
            // The content is code and not text, so everything up to the closing tag, in any case,
            // is dropped; without a closing tag the rest of the text goes.
            if (name == "script" || name == "style") {
                const std::string close = "</" + name;
                std::size_t at = end + 1;
                for (; at < html.size(); ++at)
                    if (html[at] == '<' && AsciiLower(html.substr(at, close.size())) == close)
                        break;
                const std::size_t closeEnd = html.find('>', at);
                i = closeEnd == std::string_view::npos ? html.size() : closeEnd + 1;
                continue;
            }
            i = end + 1;
        } else if (c == '&') {
            // The character is appended to `text` directly, so a taken entity guarantees that
            // back() below has something to look at. An unknown one takes nothing and leaves its
            // '&' as text.
            const std::size_t taken = DecodeEntity(html, i, text);
            if (taken == 0)
                text.push_back(c);
            else if (text.back() == '\t' || text.back() == '\n' || text.back() == '\r' || text.back() == ' ') {
                // White space written as an entity is white space.
                text.pop_back();
                // The decoded character was removed first, so the space merges with those around
                // it: "a &nbsp; b" becomes "a b".
                space();
            }
            i += taken == 0 ? 1 : taken;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            space();
            ++i;
        } else {
            text.push_back(c);
            ++i;
        }
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n'))
        text.pop_back();
    // A line does not start with the space that followed a break.
    std::string kept;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == ' ' && (i == 0 || text[i - 1] == '\n'))
            && !(text[i] == ' ' && i + 1 < text.size() && text[i + 1] == '\n'))
            kept.push_back(text[i]);
    return kept;
}

const char* QuestionFormatName(QuestionFormat format)
{
    switch (format) {
    case QuestionFormat::Aiken:
        return "Aiken";
    case QuestionFormat::Csv:
        return "CSV";
    case QuestionFormat::MoodleXml:
        return "Moodle XML";
    case QuestionFormat::Gift:
        break;
    }
    return "GIFT";
}

QuestionFileResult ReadQuestions(std::string_view text, std::string_view fileName)
{
    QuestionFileResult result;
    // The UTF-8 byte order mark goes before anything looks at the text, or it would become part of
    // the first line or the first column title.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const std::vector<TextLine> lines = LinesOf(text);
    // True for a file without any lines as well.
    if (std::all_of(lines.begin(), lines.end(), [](const TextLine& line) { return Trimmed(line.text).empty(); })) {
        result.error = "the file is empty";
        return result;
    }
    const std::string extension = ExtensionOf(fileName);
    // Both counts are needed because a file can show signs of each. With five Aiken signs and one
    // GIFT sign "quiz.txt" is read as Aiken, but "quiz.gift" as GIFT; with more GIFT signs than
    // Aiken ones it is GIFT under either name.
    const std::size_t aiken = AikenSigns(lines);
    const std::size_t gift = GiftSigns(lines);
    if (MoodleXmlSigns(text)) {
        result.format = QuestionFormat::MoodleXml;
        ReadMoodleXml(text, result);
    } else if (CsvSigns(text)) {
        result.format = QuestionFormat::Csv;
        ReadCsvQuestions(text, result);
    } else if (aiken > 0 && (gift == 0 || (extension != "gift" && aiken >= gift))) {
        result.format = QuestionFormat::Aiken;
        ReadAiken(lines, result);
    } else if (gift > 0) {
        result.format = QuestionFormat::Gift;
        ReadGift(lines, result);
    } else {
        result.error =
            "not a question file: no Aiken \"ANSWER:\" line, no GIFT answers in { }, no CSV header with a "
            "\"question\" column, and no Moodle XML <quiz>";
        return result;
    }
    // Skipped questions are not an error here: the result then has no questions but tells why, and
    // the caller decides what that means.
    if (result.error.empty() && result.questions.empty() && result.skipped.empty())
        result.error = std::string("no questions found in this ") + QuestionFormatName(result.format) + " file";
    return result;
}

QuestionFileResult ReadQuestionFile(const std::string& path)
{
    const OutsideFileRead read = ReadOutsideFile(
        path, {MaxOutsideFileBytes, "larger than 16 MB, far more than any question bank", console::StopWasRequested});
    if (!read.bytes) {
        QuestionFileResult result;
        result.error = "cannot read the question file " + QuotedFileName(path) + ": " + read.error;
        return result;
    }
    // The encoding is found from the bytes before decoding, and kept for the note below.
    const FoundEncoding found = FindEncoding(*read.bytes);
    QuestionFileResult result = ReadQuestions(Utf8TextOf(*read.bytes, found), path);
    // A line of 0 means the error belongs to no particular line, and the message then leaves it
    // out.
    if (!result.error.empty()) {
        result.error = "the question file " + QuotedFileName(path)
                       + (result.errorLine ? " line " + std::to_string(result.errorLine) : std::string()) + ": "
                       + result.error;
        return result;
    }
    // Put before the reader's own notes, since a wrongly guessed encoding would affect all the
    // text that follows.
    if (found.encoding == OutsideEncoding::Windows1252)
        result.notes.insert(result.notes.begin(), Windows1252Note(found.stray));
    return result;
}

}  // namespace ombrivote::classroom
