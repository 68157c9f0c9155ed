// CSV quoting and reading, JSON escaping, and the two line formats.
#include <gtest/gtest.h>

#include <string>

#include "console/csv.h"
#include "console/json.h"
#include "votelog/vote_record.h"

namespace ombrivote::votelog {

using console::AppendCsvField;
using console::AppendJsonString;
using console::CsvReadResult;
using console::ReadCsv;

namespace {

// One text with the exact field expected from each writer. The JSON form includes its surrounding
// quotes; the CSV form has quotes only where the text needs them.
struct EscapeCase {
    std::string text;
    std::string csv;
    std::string json;
};

class Escaping : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Escaping, QuotesWhatNeedsIt)
{
    // The buffer starts with an earlier field to show that the writer appends and leaves what is
    // there. It also means that the formula check must look at the field's first character, not at
    // the buffer's, which is x here.
    std::string csv = "x,";
    AppendCsvField(csv, GetParam().text);
    EXPECT_EQ(csv, "x," + GetParam().csv);
    std::string json;
    AppendJsonString(json, GetParam().text);
    EXPECT_EQ(json, GetParam().json);
}

// Commas, quotes, LF and CR cause quoting in CSV, while a tab or another control character does
// not. So a leading tab before =1 gets only the mark, and a leading CR gets both mark and quotes.
// The text with a NUL is built with its length, 11, because a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Texts, Escaping,
    ::testing::Values(
        EscapeCase{"Ann", "Ann", "\"Ann\""}, EscapeCase{"", "", "\"\""},
        EscapeCase{"Smith, Ann", "\"Smith, Ann\"", "\"Smith, Ann\""},
        EscapeCase{"Bo \"B\" Li", "\"Bo \"\"B\"\" Li\"", "\"Bo \\\"B\\\" Li\""},
        EscapeCase{"two\nlines", "\"two\nlines\"", "\"two\\nlines\""}, EscapeCase{"cr\r", "\"cr\r\"", "\"cr\\r\""},
        EscapeCase{"back\\slash\ttab", "back\\slash\ttab", "\"back\\\\slash\\ttab\""},
        EscapeCase{std::string("nul\0bell\a\x1f\x7f", 11), std::string("nul\0bell\a\x1f\x7f", 11),
                   "\"nul\\u0000bell\\u0007\\u001f\\u007f\""},
        EscapeCase{"\b\f", "\b\f", "\"\\b\\f\""},
        // UTF-8 stays as it is.
        EscapeCase{"Zoë 🙂", "Zoë 🙂", "\"Zoë 🙂\""},
        // Bytes that are not UTF-8: a Windows-1252 ë, a cut sequence,
        // an overlong slash, a surrogate; each bad byte is U+FFFD in
        // both.
        EscapeCase{"Zo\xEB", "Zo\xEF\xBF\xBD", "\"Zo\xEF\xBF\xBD\""},
        EscapeCase{"\xF0\x9F\x99", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        EscapeCase{"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        EscapeCase{"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        EscapeCase{"\"Zo\xEB\"", "\"\"\"Zo\xEF\xBF\xBD\"\"\"", "\"\\\"Zo\xEF\xBF\xBD\\\"\""},
        // A replacement character that stands in the text stays.
        EscapeCase{"\xEF\xBF\xBD", "\xEF\xBF\xBD", "\"\xEF\xBF\xBD\""},
        // A cell that a spreadsheet would take for a formula gets a
        // leading ' in CSV, inside the quotes when it has them; JSON
        // keeps the text exact.
        EscapeCase{"=1+2", "'=1+2", "\"=1+2\""}, EscapeCase{"+44 20", "'+44 20", "\"+44 20\""},
        EscapeCase{"-Ann", "'-Ann", "\"-Ann\""}, EscapeCase{"@SUM(A1)", "'@SUM(A1)", "\"@SUM(A1)\""},
        EscapeCase{"\t=1", "'\t=1", "\"\\t=1\""}, EscapeCase{"\r=1", "\"'\r=1\"", "\"\\r=1\""},
        EscapeCase{"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"",
                   "\"=HYPERLINK(\\\"http://x\\\",\\\"y\\\")\""},
        // Only the first character counts.
        EscapeCase{"Ann-Marie = A+", "Ann-Marie = A+", "\"Ann-Marie = A+\""}, EscapeCase{" =1", " =1", "\" =1\""},
        EscapeCase{"'quoted", "'quoted", "\"'quoted\""}));

// The mark put before a formula is not taken off again on reading, so such a field does not make
// the round trip unchanged: -5 is written and read as '-5. Code that compares names read from the
// CSV output with the originals has to allow for this.
TEST(ReadCsv, ReadsAFormulaCellBackAsTextWithItsMark)
{
    std::string line;
    AppendCsvField(line, "=HYPERLINK(\"http://x\",\"y\")");
    line += ',';
    AppendCsvField(line, "-5");
    const CsvReadResult read = ReadCsv(line);
    // An empty error means success; the records are looked at only after that.
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.records.at(0).fields, (std::vector<std::string>{"'=HYPERLINK(\"http://x\",\"y\")", "'-5"}));
}

TEST(ReadCsv, ReadsWhatTheWriterWrites)
{
    std::string line;
    // A comma, doubled quotes, a line break and an empty field in the middle: each would split,
    // shift or drop fields if writer and reader disagreed.
    const std::vector<std::string> fields = {"12ABCD74", "Smith, Ann", "Bo \"B\"\nLi", "", "x"};
    for (std::size_t k = 0; k < fields.size(); ++k) {
        // The field writer adds no separators; the caller puts a comma between fields and none
        // before the first.
        if (k > 0)
            line += ',';
        AppendCsvField(line, fields[k]);
    }
    // The first record ends in CRLF and the second in nothing. Both must be read, and no CR may
    // stay on the last field, x.
    const CsvReadResult read = ReadCsv(line + "\r\nnext,line");
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[0].fields, fields);
    EXPECT_EQ(read.records[0].line, 1u);
    // The quoted line break moved the next record to line 3.
    EXPECT_EQ(read.records[1].line, 3u);
    EXPECT_EQ(read.records[1].fields, (std::vector<std::string>{"next", "line"}));
    // Quotes inside an unquoted field are plain characters.
    EXPECT_EQ(ReadCsv("Bo \"B\" Li,x").records.at(0).fields, (std::vector<std::string>{"Bo \"B\" Li", "x"}));
}

// The text, the line to be blamed, counted from 1, and the exact message.
struct BadCsvCase {
    std::string text;
    std::size_t line;
    std::string error;
};

class BadCsv : public ::testing::TestWithParam<BadCsvCase> {};

TEST_P(BadCsv, NamesTheLine)
{
    const CsvReadResult read = ReadCsv(GetParam().text);
    EXPECT_EQ(read.error, GetParam().error);
    EXPECT_EQ(read.errorLine, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Faults, BadCsv,
                         ::testing::Values(BadCsvCase{"a,b\nc,\"open\nd\n", 2, "a quoted field is not closed"},
                                           BadCsvCase{"a,b\n\"x\"y,z\n", 2, "text after a closing quote"},
                                           BadCsvCase{"a,b\n\nc,\"d\"\"\ne", 3, "a quoted field is not closed"}));

// One vote and its two lines, without the LF that the test adds. A null name with withName false
// leaves the name column out of the CSV; with withName true the column stands and reads (unknown).
// The JSON always has its name key, null in both cases.
struct LineCase {
    std::int16_t code;
    const std::string* name;
    bool withName;
    std::string csv;
    std::string json;
};

// The cases keep only the addresses of these names and are used long after the list below is
// built, so the strings must live as long as the program; a temporary would leave a dangling
// pointer.
const std::string Ann = "Smith, Ann";
const std::string Zoe = "Zoë \"Z\"";
const std::string Formula = "=HYPERLINK(\"http://x\")";

class VoteLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(VoteLines, AreExact)
{
    const LineCase& c = GetParam();
    // The record is filled by position, and its order differs from that of LineCase: here withName
    // comes before the name pointer.
    const VoteRecord vote{"2026-12-22T09:15:02.345+01:00", "12ABCD74", c.code, c.withName, c.name};
    std::string csv, json;
    AppendCsvLine(csv, vote);
    AppendJsonLine(json, vote);
    // Each writer ends its line with one LF, not CRLF.
    EXPECT_EQ(csv, c.csv + "\n");
    EXPECT_EQ(json, c.json + "\n");
}

// The answer letter is derived from the code, 1 to 6 giving A to F, and the code is printed beside
// it, so a vote with code 7 keeps its number although its letter is empty. The formula's JSON uses
// the raw string delimiter j because its text contains a closing parenthesis followed by a quote,
// which would end a plain raw string early.
INSTANTIATE_TEST_SUITE_P(
    Votes, VoteLines,
    ::testing::Values(
        LineCase{1, nullptr, false, "2026-12-22T09:15:02.345+01:00,12ABCD74,A,1",
                 R"({"time":"2026-12-22T09:15:02.345+01:00","id_code":"12ABCD74","name":null,"answer":"A","code":1})"},
        LineCase{5, nullptr, false, "2026-12-22T09:15:02.345+01:00,12ABCD74,E,5",
                 R"({"time":"2026-12-22T09:15:02.345+01:00","id_code":"12ABCD74","name":null,"answer":"E","code":5})"},
        // Code 6 is F, as on the remotes.
        LineCase{6, nullptr, false, "2026-12-22T09:15:02.345+01:00,12ABCD74,F,6",
                 R"({"time":"2026-12-22T09:15:02.345+01:00","id_code":"12ABCD74","name":null,"answer":"F","code":6})"},
        // A code that no remote sends: no letter.
        LineCase{7, nullptr, false, "2026-12-22T09:15:02.345+01:00,12ABCD74,,7",
                 R"({"time":"2026-12-22T09:15:02.345+01:00","id_code":"12ABCD74","name":null,"answer":"","code":7})"},
        LineCase{
            2, &Ann, true, "2026-12-22T09:15:02.345+01:00,12ABCD74,\"Smith, Ann\",B,2",
            R"({"time":"2026-12-22T09:15:02.345+01:00","id_code":"12ABCD74","name":"Smith, Ann","answer":"B","code":2})"},
        LineCase{
            3, &Zoe, true, "2026-12-22T09:15:02.345+01:00,12ABCD74,\"Zoë \"\"Z\"\"\",C,3",
            R"({"time":"2026-12-22T09:15:02.345+01:00","id_code":"12ABCD74","name":"Zoë \"Z\"","answer":"C","code":3})"},
        // A name that a spreadsheet would run: marked as text in CSV only.
        LineCase{
            1, &Formula, true, "2026-12-22T09:15:02.345+01:00,12ABCD74,\"'=HYPERLINK(\"\"http://x\"\")\",A,1",
            R"j({"time":"2026-12-22T09:15:02.345+01:00","id_code":"12ABCD74","name":"=HYPERLINK(\"http://x\")","answer":"A","code":1})j"},
        // Not on the roster.
        LineCase{
            4, nullptr, true, "2026-12-22T09:15:02.345+01:00,12ABCD74,(unknown),D,4",
            R"({"time":"2026-12-22T09:15:02.345+01:00","id_code":"12ABCD74","name":null,"answer":"D","code":4})"}));

// The name column goes between id_code and answer, the place where the vote lines above put the
// name; header and lines must change together. The LF is part of the header.
TEST(CsvHeader, NamesTheColumns)
{
    EXPECT_EQ(CsvHeader(false), "time,id_code,answer,code\n");
    EXPECT_EQ(CsvHeader(true), "time,id_code,name,answer,code\n");
}

}  // namespace
}  // namespace ombrivote::votelog
