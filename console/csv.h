// CSV as RFC 4180 writes and reads it: fields separated by commas, a field
// holding a comma, a double quote, CR or LF enclosed in double quotes, a
// double quote inside such a field doubled.
//
// Every CSV the programs write goes through AppendCsvField, which also keeps
// spreadsheets from taking a cell for a formula: a field that starts with
// =, +, -, @, tab or CR is written with a leading ' (the defence OWASP
// describes against CSV injection, CWE-1236). A spreadsheet shows such a
// cell as text; a program reading the CSV back sees the '. Bytes that are
// not UTF-8 become U+FFFD, as in the JSON lines, so that the file is always
// valid UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ombrivote::console {

// The UTF-8 byte order mark, by which a spreadsheet takes a CSV file as
// UTF-8.
inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Appends `field` to `out` as valid UTF-8, with a leading ' when a
// spreadsheet would take it for a formula, quoted only when it has to be:
// when it holds a double quote, CR, LF or `separator`.
void AppendCsvField(std::string& out, std::string_view field, char separator = ',');

// Where a field stands in the text read, quotes included: [begin, end).
struct CsvSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// One record read from CSV text, with the line it starts on (from 1), and
// where each field and the record (before its line end) stand in the text,
// so that a program can change one field and copy the rest as it is.
struct CsvRecord {
    std::size_t line = 0;
    std::vector<std::string> fields;
    std::vector<CsvSpan> spans;  // one per field
    std::size_t end = 0;         // where the record's line end (or the text) starts
};

// The records of `text`, or the first fault. Fields are separated by
// `separator` (a comma, or `;` or tab as some spreadsheets write). A record
// ends at LF, CR LF or a lone CR outside quotes; a quoted field may span
// lines; a quote inside an unquoted field is an ordinary character. An empty
// line is a record with one empty field.
struct CsvReadResult {
    std::vector<CsvRecord> records;
    std::string error;  // empty when the text was well formed
    std::size_t errorLine = 0;
};
CsvReadResult ReadCsv(std::string_view text, char separator = ',');

// The separator of a table saved by a spreadsheet: the one of `,`, `;` and
// tab that its first line that is not blank holds most of outside quotes;
// a tie goes to tab, then `;`, since names hold commas more often than
// either.
char CsvSeparatorOf(std::string_view text);

}  // namespace ombrivote::console
