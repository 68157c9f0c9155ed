#include "console/csv.h"

#include <algorithm>

#include "protocol/utf8.h"

namespace ombrivote::console {

namespace {

// The characters with which a spreadsheet may start a formula: = + - @, and
// tab and CR, which some spreadsheets skip before they look.
bool StartsLikeFormula(std::string_view field)
{
    return !field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos;
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view text, char separator)
{
    // ASCII is valid as it stands; only other text is checked (and copied).
    std::string valid;
    std::string_view field = text;
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        valid = ValidUtf8(text);
        field = valid;
    }
    const bool formulaGuard = StartsLikeFormula(field);
    if (field.find_first_of("\"\r\n") == std::string_view::npos && field.find(separator) == std::string_view::npos) {
        if (formulaGuard)
            out.push_back('\'');
        out.append(field);
        return;
    }
    out.push_back('"');
    if (formulaGuard)
        out.push_back('\'');
    for (char c : field) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

namespace {

// A record ends at LF, CR LF or a lone CR; the length of the end at text[i],
// or 0 when none starts there.
std::size_t LineEndAt(std::string_view text, std::size_t i)
{
    if (text[i] == '\n')
        return 1;
    if (text[i] == '\r')
        return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    return 0;
}

}  // namespace

char CsvSeparatorOf(std::string_view text)
{
    std::size_t i = text.find_first_not_of(" \t\r\n");
    std::size_t comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted)
            comma += c == ',', semicolon += c == ';', tab += c == '\t';
    }
    if (tab > 0 && tab >= semicolon && tab >= comma)
        return '\t';
    if (semicolon > 0 && semicolon >= comma)
        return ';';
    return ',';
}

CsvReadResult ReadCsv(std::string_view text, char separator)
{
    CsvReadResult result;
    std::size_t line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        CsvRecord record;
        record.line = line;
        for (;;) {
            std::string field;
            const std::size_t begin = i;
            if (i < text.size() && text[i] == '"') {
                const std::size_t openedOn = line;
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        result.error = "a quoted field is not closed";
                        result.errorLine = openedOn;
                        return result;
                    }
                    const char c = text[i++];
                    if (c == '"') {
                        if (i < text.size() && text[i] == '"') {
                            field.push_back('"');
                            ++i;
                            continue;
                        }
                        break;
                    }
                    if (c == '\n' || (c == '\r' && (i >= text.size() || text[i] != '\n')))
                        ++line;
                    field.push_back(c);
                }
                if (i < text.size() && text[i] != separator && LineEndAt(text, i) == 0) {
                    result.error = "text after a closing quote";
                    result.errorLine = line;
                    return result;
                }
            } else {
                // A quote inside an unquoted field is taken as it stands, as
                // spreadsheets and hand-written files have it.
                while (i < text.size() && text[i] != separator && LineEndAt(text, i) == 0)
                    field.push_back(text[i++]);
            }
            record.fields.push_back(std::move(field));
            record.spans.push_back({begin, i});
            if (i < text.size() && text[i] == separator) {
                ++i;
                continue;
            }
            break;
        }
        // At the end of the record: LF, CR LF, CR or the end of the text.
        record.end = i;
        if (i < text.size())
            i += LineEndAt(text, i);
        ++line;
        result.records.push_back(std::move(record));
    }
    return result;
}

}  // namespace ombrivote::console
