// Moodle XML, as Moodle's question bank exports it: a <quiz> of
// <question type="...">, categories as <question type="category">, texts
// in HTML unless their format says otherwise.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "classroom/question_readers.h"
#include "program/outside_file.h"

namespace ombrivote::classroom::question_files {

namespace {

// An element of the file, its children by their place in the list.
struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;  // its character data, entities decoded, CDATA as it stands
    // Places rather than pointers, because the list moves its elements as it grows.
    std::vector<std::size_t> children;
    std::size_t line = 0;
};

// Far deeper than Moodle nests its elements.
constexpr std::size_t MaxXmlDepth = 100;

struct XmlRead {
    std::vector<XmlElement> elements;  // the root first; empty on a fault
    std::string error;
    std::size_t errorLine = 0;
};

bool IsNameCharacter(char c)
{
    // Bytes from 0x80 up let names in UTF-8 pass whole. The cast is needed because std::isalnum is
    // undefined for a negative char.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':'
           || static_cast<unsigned char>(c) >= 0x80;
}

std::string Decoded(std::string_view text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size();) {
        // When nothing is taken as an entity, the & is kept as a character and the scan moves on
        // by one, so a stray & does not stop the reading.
        const std::size_t taken = text[i] == '&' ? DecodeEntity(text, i, decoded) : 0;
        if (taken == 0)
            decoded.push_back(text[i]);
        i += taken == 0 ? 1 : taken;
    }
    return decoded;
}

XmlRead ReadXml(std::string_view text)
{
    XmlRead read;
    // Works as a stack: the last one is the innermost element, which receives text and children
    // and must be the next to be closed.
    std::vector<std::size_t> open;  // the elements not yet closed
    std::size_t line = 1;
    std::size_t i = 0;
    const auto fail = [&](std::string why) {
        // Clears what was read, so a caller cannot mistake half a tree for a whole one. The line
        // reported is the one `line` has reached.
        read.elements.clear();
        read.error = std::move(why);
        read.errorLine = line;
        return read;
    };
    // Moves to `end`, counting the lines passed.
    const auto advance = [&](std::size_t end) {
        // `end` must not lie before `i`, as the lines are counted between the two. Moving `i` here
        // and nowhere else is what keeps `line` true.
        end = std::min(end, text.size());
        line += static_cast<std::size_t>(std::count(text.begin() + i, text.begin() + end, '\n'));
        i = end;
    };
    const auto skipPast = [&](std::string_view close) {
        // On a miss nothing moves, so the fault is reported at the line where the unclosed piece
        // begins.
        const std::size_t end = text.find(close, i);
        if (end == std::string_view::npos)
            return false;
        advance(end + close.size());
        return true;
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            // Text is added piece by piece, so what stands before and after a child or a comment
            // is joined in the same element. Outside the root, white space alone is allowed.
            const std::size_t end = std::min(text.find('<', i), text.size());
            if (!open.empty())
                read.elements[open.back()].text += Decoded(text.substr(i, end - i));
            else if (!Trimmed(text.substr(i, end - i)).empty())
                return fail("text outside the XML's elements");
            advance(end);
            continue;
        }
        const std::string_view rest = text.substr(i);
        // The order of these tests matters: "<!" would also match comments and CDATA, so it comes
        // after both, and what is left at the end must be an opening tag.
        if (rest.starts_with("<?")) {
            if (!skipPast("?>"))
                return fail("a <? is not closed by ?>");
        } else if (rest.starts_with("<!--")) {
            if (!skipPast("-->"))
                return fail("a comment <!-- is not closed by -->");
        } else if (rest.starts_with("<![CDATA[")) {
            const std::size_t end = text.find("]]>", i);
            if (end == std::string_view::npos || open.empty())
                return fail(open.empty() ? "text outside the XML's elements" : "a <![CDATA[ is not closed by ]]>");
            // Skips the 9 characters of "<![CDATA[" and decodes nothing: an &amp; in here stays as
            // it is until the text is read as HTML.
            read.elements[open.back()].text += text.substr(i + 9, end - i - 9);
            advance(end + 3);
        } else if (rest.starts_with("<!")) {
            if (!skipPast(">"))
                return fail("a <! is not closed by >");
        } else if (rest.starts_with("</")) {
            std::size_t end = 2;
            while (end < rest.size() && IsNameCharacter(rest[end]))
                ++end;
            const std::string_view name = rest.substr(2, end - 2);
            // The name must be that of the innermost open element, so "<a><b></a>" fails at </a>.
            // This also refuses a closing tag when nothing is open.
            if (open.empty() || read.elements[open.back()].name != name)
                return fail("</" + std::string(name) + "> closes no <" + std::string(name) + ">");
            open.pop_back();
            if (!skipPast(">"))
                return fail("a </ is not closed by >");
        } else {
            // While the tag is read, `k` moves within `rest` and `i` stays put, so a fault
            // anywhere in a tag of several lines is reported at the line of its <.
            const std::size_t start = line;
            std::size_t k = 1;
            while (k < rest.size() && IsNameCharacter(rest[k]))
                ++k;
            // Also the case of a bare < in text, as in "2 < 3", which XML wants written as &lt;.
            if (k == 1)
                return fail("a < that starts no element");
            XmlElement element;
            element.name = rest.substr(1, k - 1);
            element.line = start;
            bool empty = false;
            // Each round reads one attribute or ends at the tag's close. Leaving the loop, `k`
            // stands on the closing >.
            for (;;) {
                while (k < rest.size() && std::isspace(static_cast<unsigned char>(rest[k])))
                    ++k;
                if (k >= rest.size())
                    return fail("the element <" + element.name + "> is not closed by >");
                if (rest[k] == '>')
                    break;
                if (rest.substr(k, 2) == "/>") {
                    empty = true;
                    // Moves from the / to the >, so both ways of closing leave `k` at the same
                    // place for the step behind the tag.
                    ++k;
                    break;
                }
                const std::size_t nameBegin = k;
                while (k < rest.size() && IsNameCharacter(rest[k]))
                    ++k;
                const std::string_view name = rest.substr(nameBegin, k - nameBegin);
                while (k < rest.size() && std::isspace(static_cast<unsigned char>(rest[k])))
                    ++k;
                // An empty name is caught here too, for instance a / that no > follows.
                if (name.empty() || k + 1 >= rest.size() || rest[k] != '=')
                    return fail("an attribute of <" + element.name + "> without its value");
                ++k;
                while (k < rest.size() && std::isspace(static_cast<unsigned char>(rest[k])))
                    ++k;
                // At the end of the text the quote becomes 0, which is neither kind, and so leads
                // to the failure below.
                const char quote = k < rest.size() ? rest[k] : 0;
                // The value runs to the same kind of quote that opened it, so it may hold the
                // other kind, and a > inside it does not end the tag.
                const std::size_t valueEnd =
                    quote == '"' || quote == '\'' ? rest.find(quote, k + 1) : std::string_view::npos;
                if (valueEnd == std::string_view::npos)
                    return fail("an attribute of <" + element.name + "> without its value in quotes");
                element.attributes.emplace_back(name, Decoded(rest.substr(k + 1, valueEnd - k - 1)));
                k = valueEnd + 1;
            }
            // No element open but some already read means that the root has been closed.
            if (open.empty() && !read.elements.empty())
                return fail("a second root element <" + element.name + ">");
            // The root is level 1; with 100 elements open, a further one is refused, even an empty
            // one.
            if (open.size() >= MaxXmlDepth)
                return fail("elements nested more than " + std::to_string(MaxXmlDepth) + " deep");
            // The place the element is about to get, taken before it is added. Parents thus stand
            // before their children, and the root is at 0.
            const std::size_t index = read.elements.size();
            if (!open.empty())
                read.elements[open.back()].children.push_back(index);
            read.elements.push_back(std::move(element));
            // An element closed by /> has no closing tag to come, so it must not wait on the
            // stack.
            if (!empty)
                open.push_back(index);
            // For "<br/>" `k` is 4 at the >, so the scan goes on 5 characters further.
            advance(i + k + 1);
        }
    }
    if (!open.empty()) {
        // Reports the line where the innermost unclosed element starts, rather than the end of the
        // file, where the lack is noticed.
        line = read.elements[open.back()].line;
        return fail("the element <" + read.elements[open.back()].name + "> is not closed");
    }
    // An empty text, or one of comments alone, gets here without a fault. Callers may therefore
    // take the root from any result without an error.
    if (read.elements.empty())
        return fail("no XML element");
    return read;
}

class MoodleQuiz {
public:
    MoodleQuiz(const std::vector<XmlElement>& elements) : m_elements(elements) {}

    // Looks at direct children and returns the first of that name, or nullptr. The pointer leads
    // into the element list and lasts as long as that does.
    const XmlElement* Child(const XmlElement& element, std::string_view name) const
    {
        for (const std::size_t child : element.children)
            if (m_elements[child].name == name)
                return &m_elements[child];
        return nullptr;
    }

    // Keeps the file's order, on which the letters of the options depend.
    std::vector<const XmlElement*> Children(const XmlElement& element, std::string_view name) const
    {
        std::vector<const XmlElement*> found;
        for (const std::size_t child : element.children)
            if (m_elements[child].name == name)
                found.push_back(&m_elements[child]);
        return found;
    }

    // A missing attribute and an empty one look the same to the caller.
    static std::string Attribute(const XmlElement& element, std::string_view name)
    {
        for (const auto& [key, value] : element.attributes)
            if (key == name)
                return value;
        return {};
    }

    // The text of <name><text>...</text></name> under `element`, as its
    // format shows it: HTML (Moodle's default) made plain, plain text and
    // Markdown as typed.
    std::string TextOf(const XmlElement* element) const
    {
        // Accepts nullptr, so the result of Child can be handed over without a test; a missing
        // element then reads as empty text.
        if (!element)
            return {};
        const XmlElement* text = Child(*element, "text");
        if (!text)
            return {};
        // The format is an attribute of the outer element, not of its <text>. Without one the text
        // is treated as HTML.
        const std::string format = Attribute(*element, "format");
        return format == "plain_text" || format == "markdown" ? TrimmedLines(text->text) : PlainTextOfHtml(text->text);
    }

private:
    // Held by reference: the list must outlive this object and must not change while pointers from
    // Child or Children are in use.
    const std::vector<XmlElement>& m_elements;
};

std::optional<double> NumberOf(std::string_view text)
{
    text = Trimmed(text);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "1.0000000" gives 1, while "1,5" or an empty text gives
    // nothing. The decimal sign is a point whatever the locale.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Why a question of this type cannot be answered with A to F.
std::string NotAnswerableType(std::string_view type)
{
    static const std::pair<std::string_view, std::string_view> Kinds[] = {{"shortanswer", "short answer"},
                                                                          {"numerical", "numerical"},
                                                                          {"essay", "essay"},
                                                                          {"matching", "matching"},
                                                                          {"ddmatch", "matching"},
                                                                          {"randomsamatch", "matching"},
                                                                          {"multianswer", "embedded answers (Cloze)"},
                                                                          {"calculated", "calculated"},
                                                                          {"calculatedsimple", "calculated"},
                                                                          {"calculatedmulti", "calculated"},
                                                                          {"ordering", "ordering"},
                                                                          {"gapselect", "select missing words"},
                                                                          {"ddwtos", "drag and drop into text"}};
    // Types are compared exactly. Several may share one wording, as the three kinds of matching
    // do.
    for (const auto& [name, kind] : Kinds)
        if (type == name)
            return NotAnswerable(kind);
    // Worded apart from the others, because a description asks nothing at all.
    if (type == "description")
        return "a description, not a question";
    // Types not in the table, and a question without a type, are named by what the file says.
    return NotAnswerable("a question of type '" + QuotedOutsideText(type, 40) + "'");
}

}  // namespace

bool MoodleXmlSigns(std::string_view text)
{
    // A quick look, not a parse: the first 4096 bytes show how the text begins, but <quiz is
    // sought in all of it, since a long comment may stand before the root. Whether <quiz> really
    // is the root is settled in ReadMoodleXml.
    const std::string_view start = Trimmed(text.substr(0, 4096));
    return (start.starts_with("<?xml") || start.starts_with("<quiz") || start.starts_with("<!--"))
           && text.find("<quiz") != std::string_view::npos;
}

void ReadMoodleXml(std::string_view text, QuestionFileResult& result)
{
    // Must stay alive and unchanged to the end of the function, as `quiz`, `moodle` and the
    // element pointers below all refer into it.
    const XmlRead read = ReadXml(text);
    if (!read.error.empty()) {
        result.error = "not well-formed XML: " + read.error;
        result.errorLine = read.errorLine;
        return;
    }
    // There is a first element here, because ReadXml reports an error when it finds none.
    const XmlElement& quiz = read.elements.front();
    if (quiz.name != "quiz") {
        result.error = "an XML file, but not Moodle's question export (its root is <" + quiz.name + ">, not <quiz>)";
        result.errorLine = quiz.line;
        return;
    }
    const MoodleQuiz moodle(read.elements);
    std::string category;
    for (const XmlElement* element : moodle.Children(quiz, "question")) {
        const std::string type = MoodleQuiz::Attribute(*element, "type");
        if (type == "category") {
            // Holds for the questions that follow, up to the next category entry; questions before
            // the first one have no group.
            category = CategoryName(moodle.TextOf(moodle.Child(*element, "category")));
            continue;
        }
        if (type != "multichoice" && type != "truefalse") {
            result.skipped.push_back({element->line, NotAnswerableType(type)});
            continue;
        }
        FileQuestion question;
        question.line = element->line;
        question.group = category;
        question.text = moodle.TextOf(moodle.Child(*element, "questiontext"));
        // The question's name stands in when its text comes out empty.
        if (question.text.empty())
            question.text = moodle.TextOf(moodle.Child(*element, "name"));
        // The grade stands directly in its element, with no <text> around it. One that is not a
        // number leaves the points unset.
        if (const XmlElement* grade = moodle.Child(*element, "defaultgrade"))
            question.points = NumberOf(grade->text);
        const std::vector<const XmlElement*> answers = moodle.Children(*element, "answer");
        // Fractions are in per cent: 33.333 is right, 0 and -50 are not. A missing or unreadable
        // fraction counts as 0.
        const auto right = [](const XmlElement& answer) {
            return NumberOf(MoodleQuiz::Attribute(answer, "fraction")).value_or(0) > 0;
        };
        if (type == "truefalse") {
            // The options are fixed, so that A is True even where the file lists false first. The
            // answers serve to find the key alone.
            question.options = {"True", "False"};
            for (const XmlElement* answer : answers) {
                const std::string said = moodle.TextOf(answer);
                // With "true" at 0 and "false" at 100 the key is "B". If no answer of either word
                // has a positive fraction, the key stays empty.
                if (right(*answer) && (said == "true" || said == "false"))
                    question.key = said == "true" ? "A" : "B";
            }
            result.questions.push_back(std::move(question));
            continue;
        }
        if (answers.empty()) {
            result.skipped.push_back({element->line, "a multiple-choice question without answers"});
            continue;
        }
        // Refused before any letter is made, so 'A' + k below cannot go past F.
        if (answers.size() > MaxQuestionOptions) {
            result.skipped.push_back({element->line, TooManyOptions(answers.size())});
            continue;
        }
        for (std::size_t k = 0; k < answers.size(); ++k) {
            std::string shown = moodle.TextOf(answers[k]);
            // HTML paragraphs and line breaks become line ends in the plain text, and an option is
            // kept on one line.
            std::replace(shown.begin(), shown.end(), '\n', ' ');
            question.options.push_back(std::move(shown));
            // Letters follow the order of the answers: fractions of 50, 0 and 50 give the key
            // "AC".
            if (right(*answers[k]))
                question.key.push_back(static_cast<char>('A' + k));
        }
        result.questions.push_back(std::move(question));
    }
}

}  // namespace ombrivote::classroom::question_files
