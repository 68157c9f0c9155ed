#include "votelog/csv.h"

#include "protocol/utf8.h"

namespace ombrivote::votelog {

namespace {

// The characters with which a spreadsheet may start a formula: = + - @, and
// tab and CR, which some spreadsheets skip before they look.
bool StartsLikeFormula(std::string_view field)
{
    return !field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos;
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view text)
{
    const std::string valid = ValidUtf8(text);
    const std::string_view field = valid;
    const bool formulaGuard = StartsLikeFormula(field);
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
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

CsvReadResult ReadCsv(std::string_view text)
{
    CsvReadResult result;
    std::size_t line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        CsvRecord record;
        record.line = line;
        for (;;) {
            std::string field;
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
                    if (c == '\n')
                        ++line;
                    field.push_back(c);
                }
                if (i < text.size() && text[i] != ',' && text[i] != '\n' && text.substr(i, 2) != "\r\n") {
                    result.error = "text after a closing quote";
                    result.errorLine = line;
                    return result;
                }
            } else {
                // A quote inside an unquoted field is taken as it stands, as
                // spreadsheets and hand-written files have it.
                while (i < text.size() && text[i] != ',' && text[i] != '\n' && text.substr(i, 2) != "\r\n")
                    field.push_back(text[i++]);
            }
            record.fields.push_back(std::move(field));
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            break;
        }
        // At the end of the record: LF, CR LF or the end of the text.
        if (i < text.size())
            i += text[i] == '\r' ? 2 : 1;
        ++line;
        result.records.push_back(std::move(record));
    }
    return result;
}

}  // namespace ombrivote::votelog
