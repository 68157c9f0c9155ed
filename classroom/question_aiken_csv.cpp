// The Aiken and CSV question files: one line per option, letters as the
// remotes have them.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "classroom/question_readers.h"
#include "console/csv.h"
#include "roster/roster.h"

namespace ombrivote::classroom::question_files {

namespace {

// A cell or typed text as a reason quotes it: 'many'.
std::string Quoted(std::string_view text)
{
    return "'" + roster::QuotedRosterText(text) + "'";
}

bool IsLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

// The letter of an Aiken option line ("B. text", "B) text"), or 0.
char OptionLetter(std::string_view line)
{
    // The mark must end the line or be followed by a space or tab, so "A.5 kg" stays question text
    // while "A." alone is an option with an empty text. Lower case letters do not open an option.
    return line.size() >= 2 && IsLetter(line[0]) && (line[1] == '.' || line[1] == ')')
                   && (line.size() == 2 || line[2] == ' ' || line[2] == '\t')
               ? line[0]
               : 0;
}

// The text after "ANSWER:" (in any case), or nothing.
std::optional<std::string_view> AnswerOf(std::string_view line)
{
    // Kept in lower case, because each character of the line is lowered before it is compared.
    constexpr std::string_view Answer = "answer:";
    if (line.size() < Answer.size())
        return std::nullopt;
    for (std::size_t k = 0; k < Answer.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(line[k])) != Answer[k])
            return std::nullopt;
    // An empty view means the ANSWER: line is there but gives nothing, which callers must tell
    // apart from nullopt, no such line.
    return Trimmed(line.substr(Answer.size()));
}

// A key as teachers type it: "B", "A C", "A,C", "a; c". The letters in
// order, each once, or the reason it is none.
std::string KeyOf(std::string_view typed, std::size_t options, std::string& why)
{
    // An empty result has two meanings: with `why` set the typed key is refused, with `why`
    // untouched nothing but separators was typed. The Aiken reader skips the question in both
    // cases, the CSV reader only in the first.
    std::string key;
    for (const char c : typed) {
        if (c == ' ' || c == ',' || c == ';' || c == '\t')
            continue;
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // With four options E gives 4 >= 4 and is refused, and the reason names the range "A to
        // D".
        if (!IsLetter(letter) || static_cast<std::size_t>(letter - 'A') >= options) {
            why = "the answer " + Quoted(typed) + " is not among its options A to "
                  + std::string(1, static_cast<char>('A' + std::max<std::size_t>(options, 1) - 1));
            return {};
        }
        if (key.find(letter) == std::string::npos)
            key.push_back(letter);
    }
    // Sorted so that the same letters give the same key however they were typed: "c, a" and "AC"
    // both become "AC".
    std::sort(key.begin(), key.end());
    return key;
}

}  // namespace

std::size_t AikenSigns(const std::vector<TextLine>& lines)
{
    // Counts the ANSWER: lines that go on with a letter, so that "Answer: 42" in another kind of
    // file is no sign of Aiken. ReadQuestions weighs this count against the GIFT one.
    return std::count_if(lines.begin(), lines.end(), [](const TextLine& line) {
        const auto answer = AnswerOf(Trimmed(line.text));
        return answer && !answer->empty() && IsLetter(static_cast<char>(std::toupper((*answer)[0])));
    });
}

void ReadAiken(const std::vector<TextLine>& lines, QuestionFileResult& result)
{
    // One question is gathered at a time. Its line is 0 between questions and the number of its
    // first line while one is open; every path that closes a question goes through reset.
    FileQuestion question;
    std::size_t options = 0;  // options read, more than six included
    std::string fault;        // why the question being read is skipped
    const auto reset = [&] {
        question = {};
        options = 0;
        fault.clear();
    };
    // The reason is taken by value because reset clears `fault`, which is often the very string
    // passed in. The skipped entry is made before the reset, while question.line still holds.
    const auto skip = [&](std::string why) {
        result.skipped.push_back({question.line, std::move(why)});
        reset();
    };
    const auto unfinished = [&]() -> std::string {
        // A fault found earlier explains more than the missing ANSWER: line, so it goes first.
        if (!fault.empty())
            return fault;
        return options > 0 ? "no ANSWER: line after its options" : "no options (\"A. text\") and no ANSWER: line";
    };
    for (const TextLine& line : lines) {
        const std::string_view text = Trimmed(line.text);
        // Blank lines between questions are passed over; the first line with text opens the next
        // question and gives the line number a skip will report.
        if (question.line == 0) {
            if (text.empty())
                continue;
            question.line = line.number;
        }
        // Tested before blank lines and options, since an ANSWER: line closes the question
        // whatever state it is in. A recorded fault wins over the other reasons, and the option
        // count is checked before KeyOf sees it.
        if (const auto answer = AnswerOf(text)) {
            if (!fault.empty())
                skip(fault);
            else if (options == 0)
                skip("no options before its ANSWER: line");
            else if (options > MaxQuestionOptions)
                skip(TooManyOptions(options));
            else {
                std::string why;
                question.key = KeyOf(*answer, options, why);
                if (question.key.empty())
                    skip(why.empty() ? "its ANSWER: line gives no letter" : why);
                else {
                    result.questions.push_back(std::move(question));
                    // The question was moved from, so it is set anew before the next line is read.
                    reset();
                }
            }
            continue;
        }
        if (text.empty()) {
            // A blank line ends a question that has no ANSWER: line yet.
            skip(unfinished());
            continue;
        }
        // After a fault the rest of the question is passed over until its ANSWER: line or a blank
        // line, so one mistake gives one skipped entry.
        if (!fault.empty())
            continue;
        const char letter = OptionLetter(text);
        // An option counts only in its turn: after A and B, options is 2 and just C (2) fits.
        // Before any question text, "A. text" is taken as the text itself.
        if (letter != 0 && static_cast<std::size_t>(letter - 'A') == options && !question.text.empty()) {
            // Options past the sixth are counted but not stored, so that the reason can give the
            // full number.
            if (++options <= MaxQuestionOptions)
                question.options.emplace_back(Trimmed(text.substr(2)));
        } else if (options > 0 && !text.empty()) {
            // Once options have begun, a line of plain text can no longer belong to the question
            // text, so a wrapped option or a skipped letter ends up here.
            fault = "line " + std::to_string(line.number) + " is neither its option "
                    + std::string(1, static_cast<char>('A' + options)) + " nor its ANSWER: line";
        } else {
            // Lines before the first option join into one text, each break kept as '\n'.
            question.text += (question.text.empty() ? "" : "\n") + std::string(text);
        }
    }
    // The last question may end with the file and no blank line after it; without this it would
    // vanish unreported.
    if (question.line != 0)
        skip(unfinished());
}

namespace {

// The order is relied on: A to F must stay at 1 to 6, because ReadCsvQuestions reaches an option's
// column by casting its index plus one, and the values index HeaderAt and QuestionColumnTitles.
enum class QuestionColumn { Question, A, B, C, D, E, F, Answer, Points, Seconds, Category };
constexpr std::size_t QuestionColumns = 11;
// In the order of QuestionColumn, for the message about a column that stands twice.
constexpr std::array<std::string_view, QuestionColumns> QuestionColumnTitles = {
    "question", "A", "B", "C", "D", "E", "F", "answer", "points", "seconds", "category"};

std::optional<QuestionColumn> QuestionColumnNamed(std::string_view title)
{
    // The keys must be written as roster::FoldedColumnTitle returns a title, or a new alias will
    // not be found.
    static const std::map<std::string, QuestionColumn, std::less<>> Names = {
        {"question", QuestionColumn::Question},
        {"questiontext", QuestionColumn::Question},
        {"text", QuestionColumn::Question},
        {"a", QuestionColumn::A},
        {"b", QuestionColumn::B},
        {"c", QuestionColumn::C},
        {"d", QuestionColumn::D},
        {"e", QuestionColumn::E},
        {"f", QuestionColumn::F},
        {"optiona", QuestionColumn::A},
        {"optionb", QuestionColumn::B},
        {"optionc", QuestionColumn::C},
        {"optiond", QuestionColumn::D},
        {"optione", QuestionColumn::E},
        {"optionf", QuestionColumn::F},
        {"answer", QuestionColumn::Answer},
        {"key", QuestionColumn::Answer},
        {"correct", QuestionColumn::Answer},
        {"correctanswer", QuestionColumn::Answer},
        {"points", QuestionColumn::Points},
        {"marks", QuestionColumn::Points},
        {"score", QuestionColumn::Points},
        {"seconds", QuestionColumn::Seconds},
        {"time", QuestionColumn::Seconds},
        {"timelimit", QuestionColumn::Seconds},
        {"category", QuestionColumn::Category},
        {"group", QuestionColumn::Category},
        {"topic", QuestionColumn::Category},
    };
    const auto found = Names.find(roster::FoldedColumnTitle(title));
    return found == Names.end() ? std::nullopt : std::optional<QuestionColumn>(found->second);
}

bool Blank(const console::CsvRecord& record)
{
    // A record without any field counts as blank too.
    return std::all_of(record.fields.begin(), record.fields.end(),
                       [](const std::string& field) { return Trimmed(field).empty(); });
}

// A number as a spreadsheet writes it, "2", "1.5" or "1,5".
std::optional<double> NumberOf(std::string_view text)
{
    // The decimal comma is made a point first, because from_chars reads just the point, whatever
    // the locale.
    std::string typed(text);
    std::replace(typed.begin(), typed.end(), ',', '.');
    double value = 0;
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
    // The whole cell must be the number, so "2 pts" is refused; from_chars also accepts "inf" and
    // "nan", which isfinite turns away.
    if (error != std::errc() || end != typed.data() + typed.size() || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

// Seconds as typed: "30", or minutes and seconds "1:30".
std::optional<int> SecondsOf(std::string_view text)
{
    int minutes = 0, seconds = 0;
    const std::size_t colon = text.find(':');
    const std::string_view secondsText = colon == std::string_view::npos ? text : text.substr(colon + 1);
    if (colon != std::string_view::npos) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + colon, minutes);
        // With a colon the seconds need two characters: "1:05" is read, "1:5" is refused as
        // unclear.
        if (error != std::errc() || end != text.data() + colon || minutes < 0 || secondsText.size() != 2)
            return std::nullopt;
    }
    // The bounds on both parts are checked before they are combined, so the product below stays
    // far inside an int.
    const auto [end, error] = std::from_chars(secondsText.data(), secondsText.data() + secondsText.size(), seconds);
    if (error != std::errc() || end != secondsText.data() + secondsText.size() || seconds < 0
        || (colon != std::string_view::npos && seconds > 59) || minutes > 24 * 60 || seconds > 24 * 3600)
        return std::nullopt;
    // "1:30" gives 1 * 60 + 30 = 90. A total of zero is no time limit and is refused like a typing
    // mistake.
    const int total = minutes * 60 + seconds;
    return total > 0 ? std::optional<int>(total) : std::nullopt;
}

// Where each column of the header stands.
using HeaderAt = std::array<std::optional<std::size_t>, QuestionColumns>;

std::optional<HeaderAt> QuestionHeader(const console::CsvRecord& header, std::vector<std::string>& notes,
                                       std::string& error)
{
    HeaderAt at;
    std::string ignored;
    for (std::size_t k = 0; k < header.fields.size(); ++k) {
        const std::string_view title = Trimmed(header.fields[k]);
        const std::optional<QuestionColumn> column = QuestionColumnNamed(title);
        if (!column) {
            if (!title.empty())
                ignored += (ignored.empty() ? "" : ", ") + Quoted(title);
            continue;
        }
        // Aliases share one place, so "answer" beside "key" is a clash. It is refused rather than
        // settled by picking one, and both titles are quoted as typed.
        std::optional<std::size_t>& place = at[static_cast<std::size_t>(*column)];
        if (place) {
            error = "the header has two " + std::string(QuestionColumnTitles[static_cast<std::size_t>(*column)])
                    + " columns: " + Quoted(Trimmed(header.fields[*place])) + " and " + Quoted(title);
            return std::nullopt;
        }
        place = k;
    }
    // The question column is the one the file cannot do without; a missing column of another kind
    // reads as empty cells.
    if (!at[static_cast<std::size_t>(QuestionColumn::Question)]) {
        error = "the header has no question column (a column named \"question\")";
        return std::nullopt;
    }
    if (!ignored.empty())
        notes.push_back("columns of the header that are not read: " + ignored);
    return at;
}

}  // namespace

bool CsvSigns(std::string_view text)
{
    // Looks at the first line with text alone. When there is none, begin is the size of the text
    // and the line is empty.
    const std::size_t begin = std::min(text.find_first_not_of(" \t\r\n"), text.size());
    const std::string_view first = text.substr(begin, text.find_first_of("\r\n", begin) - begin);
    const console::CsvReadResult read = console::ReadCsv(first, console::CsvSeparatorOf(first));
    // More than one field is asked for, so that a plain line reading "question" does not make a
    // text file CSV.
    return !read.records.empty() && read.records[0].fields.size() > 1
           && std::any_of(read.records[0].fields.begin(), read.records[0].fields.end(), [](const std::string& title) {
                  return QuestionColumnNamed(Trimmed(title)) == QuestionColumn::Question;
              });
}

void ReadCsvQuestions(std::string_view text, QuestionFileResult& result)
{
    const console::CsvReadResult read = console::ReadCsv(text, console::CsvSeparatorOf(text));
    if (!read.error.empty()) {
        result.error = read.error;
        result.errorLine = read.errorLine;
        return;
    }
    const auto header = std::find_if(read.records.begin(), read.records.end(),
                                     [](const console::CsvRecord& record) { return !Blank(record); });
    std::optional<HeaderAt> at;
    // The order of the test matters: QuestionHeader dereferences the header, so the end must be
    // ruled out first. Without a header no error is set here, and ReadQuestions reports that no
    // questions were found.
    if (header == read.records.end() || !(at = QuestionHeader(*header, result.notes, result.error))) {
        result.errorLine = header == read.records.end() ? 0 : header->line;
        return;
    }
    for (auto record = header + 1; record != read.records.end(); ++record) {
        if (Blank(*record))
            continue;
        // A column the header lacks and a record shorter than the header both read as an empty
        // cell. The views point into `read`, which outlives the loop.
        const auto field = [&](QuestionColumn column) -> std::string_view {
            const std::optional<std::size_t>& place = (*at)[static_cast<std::size_t>(column)];
            return place && *place < record->fields.size() ? std::string_view(record->fields[*place])
                                                           : std::string_view();
        };
        FileQuestion question;
        question.line = record->line;
        question.text = TrimmedLines(field(QuestionColumn::Question));
        question.group = Trimmed(field(QuestionColumn::Category));
        // The options run to the last filled column, not to the number of filled ones: with A, B
        // and D filled there are four, C being empty, so D keeps its letter and the key still
        // fits.
        std::size_t options = 0;
        for (std::size_t k = 0; k < MaxQuestionOptions; ++k)
            if (!Trimmed(field(static_cast<QuestionColumn>(k + 1))).empty())
                options = k + 1;
        for (std::size_t k = 0; k < options; ++k)
            question.options.emplace_back(Trimmed(field(static_cast<QuestionColumn>(k + 1))));
        // Records the reason only; the caller must go on to the next record itself.
        const auto skip = [&](std::string why) { result.skipped.push_back({record->line, std::move(why)}); };
        if (options == 0) {
            skip("no options in the columns A to F");
            continue;
        }
        std::string why;
        // An empty answer cell is accepted and gives a question without a key, so `why` decides
        // here and not the key.
        question.key = KeyOf(Trimmed(field(QuestionColumn::Answer)), options, why);
        if (!why.empty()) {
            skip(why);
            continue;
        }
        // An empty cell leaves the points unset, which is different from 0; a cell that is filled
        // but unreadable drops the whole question.
        if (const std::string_view points = Trimmed(field(QuestionColumn::Points)); !points.empty()) {
            question.points = NumberOf(points);
            if (!question.points) {
                skip("its points " + Quoted(points) + " are not a number");
                continue;
            }
        }
        if (const std::string_view seconds = Trimmed(field(QuestionColumn::Seconds)); !seconds.empty()) {
            question.seconds = SecondsOf(seconds);
            if (!question.seconds) {
                skip("its seconds " + Quoted(seconds) + " are no time limit (a number of seconds, or minutes:seconds)");
                continue;
            }
        }
        // Reached when every cell has been accepted, so no half-read question gets into the
        // result.
        result.questions.push_back(std::move(question));
    }
}

}  // namespace ombrivote::classroom::question_files
