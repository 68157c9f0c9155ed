// The roster: the forms it takes and the faults it names by line.
#include <gtest/gtest.h>

#include "roster/roster.h"

namespace ombrivote::roster {
namespace {

// The codes accepted here end in the exclusive or of their three ID bytes: 12 xor AB is B9, and B9
// xor CD is 74, so 12ABCD74 is remote 0x12ABCD. A code that fails gives nullopt, not 0.
TEST(RemoteIDOfCode, TakesOnlyCodesWithTheirCheckDigits)
{
    EXPECT_EQ(RemoteIDOfCode("12ABCD74"), 0x12ABCD);
    EXPECT_EQ(RemoteIDOfCode("12abcd74"), 0x12ABCD);
    EXPECT_EQ(RemoteIDOfCode("00000F0F"), 0x00000F);
    EXPECT_EQ(RemoteIDOfCode("12ABCD75"), std::nullopt);  // a typo
    // One character short and, below, one too many: the length must be exactly 8.
    EXPECT_EQ(RemoteIDOfCode("12ABCD7"), std::nullopt);
    EXPECT_EQ(RemoteIDOfCode("12ABCD744"), std::nullopt);
    EXPECT_EQ(RemoteIDOfCode("12ABCG74"), std::nullopt);
    // Eight characters long, so the length alone does not refuse it. A blank is no digit here,
    // even though Roster::Parse() accepts blanks around a code.
    EXPECT_EQ(RemoteIDOfCode(" 2ABCD74"), std::nullopt);
}

// A pupil may have no ID code yet. Such a pupil stays in the list and can be found by student ID,
// but not by a remote.
TEST(Roster, KeepsPupilsWithoutARemoteWhomNoVoteReaches)
{
    const Roster::ParseResult parsed = Roster::Parse("id_code,name,student_id\n,Ann,S1\n0A1B2C3D,Bo,S2\n,Cy,S3\n");
    ASSERT_TRUE(parsed.roster) << "line " << parsed.errorLine << ": " << parsed.error;
    const std::vector<RosterEntry> expected = {
        {"", 0, "Ann", "S1", "", 2}, {"0A1B2C3D", 0x0A1B2C, "Bo", "S2", "", 3}, {"", 0, "Cy", "S3", "", 4}};
    EXPECT_EQ(parsed.roster->Entries(), expected);
    // Ann and Cy both hold remote ID 0. If the lookup matched it, a vote from remote 0 would be
    // credited to one of them.
    EXPECT_EQ(parsed.roster->Find(0), nullptr);
    EXPECT_EQ(parsed.roster->FindStudent("S3")->name, "Cy");

    // An email alone does not make a pupil, and because a cell is filled the row is not passed
    // over as an empty one either.
    const Roster::ParseResult nameless = Roster::Parse("id_code,name,email\n,,a@school.example\n");
    EXPECT_FALSE(nameless.roster);
    EXPECT_EQ(nameless.error, "no name and no ID code");
}

// A spelling of the same two-pupil roster. The texts differ in separators, line ends, quoting and
// columns, but have to parse to equal names.
struct GoodRoster {
    const char* name;
    std::string text;
};

class RosterForms : public ::testing::TestWithParam<GoodRoster> {};

// Runs once for each text in the table below. The size is checked along with the names, so a blank
// row or a header taken for a pupil fails here even when both names are right.
TEST_P(RosterForms, GiveTheSameNames)
{
    const Roster::ParseResult parsed = Roster::Parse(GetParam().text);
    ASSERT_TRUE(parsed.roster) << "line " << parsed.errorLine << ": " << parsed.error;
    EXPECT_EQ(parsed.roster->Size(), 2u);
    ASSERT_NE(parsed.roster->NameOf(0x12ABCD), nullptr);
    EXPECT_EQ(*parsed.roster->NameOf(0x12ABCD), "Smith, Ann");
    ASSERT_NE(parsed.roster->NameOf(0x0A1B2C), nullptr);
    EXPECT_EQ(*parsed.roster->NameOf(0x0A1B2C), "Bo");
    // A remote that is not on the roster gives null, not an empty name.
    EXPECT_EQ(parsed.roster->NameOf(0x4A3F21), nullptr);
}

// The comma in "Smith, Ann" is the hard part: it needs quotes where commas separate the fields and
// none where semicolons or tabs do. Since the rows with semicolons hold that comma too, a reader
// that split at commas regardless of the separator would get the names wrong.
INSTANTIATE_TEST_SUITE_P(
    Forms, RosterForms,
    ::testing::Values(GoodRoster{"plain", "12ABCD74,\"Smith, Ann\"\n0a1b2c3d,Bo\n"},
                      GoodRoster{"header_crlf_bom_blank_lines",
                                 "\xEF\xBB\xBFid_code,name\r\n\r\n12ABCD74,\"Smith, Ann\"\r\n0A1B2C3D,Bo"},
                      // Rows of cleared cells, as a spreadsheet saves them.
                      GoodRoster{"empty_rows", "12ABCD74,\"Smith, Ann\"\n,\n0A1B2C3D,Bo\n , \n"},
                      GoodRoster{"header_empty_rows",
                                 "id_code,name,email\n,,\n12ABCD74,\"Smith, Ann\",\n0A1B2C3D,Bo,\n,,\n"},
                      // The CSV output with a name column filled in.
                      GoodRoster{"output_with_names",
                                 "time,id_code,answer,code,name\n"
                                 "2026-12-22T09:15:02.345+01:00,12ABCD74,A,1,\"Smith, Ann\"\n"
                                 "2026-12-22T09:15:03.001+01:00,0A1B2C3D,,6,Bo\n"},
                      GoodRoster{"columns_swapped", "NAME,ID_CODE\n\"Smith, Ann\",12ABCD74\nBo,0A1B2C3D\n"},
                      // Spreadsheets in many European locales.
                      GoodRoster{"semicolons_header", "Name;ID Code\nSmith, Ann;12ABCD74\nBo;0A1B2C3D\n"},
                      GoodRoster{"semicolons_no_header", "12ABCD74;Smith, Ann\n0A1B2C3D;Bo\n"},
                      GoodRoster{"tabs_and_spaces", "  12ABCD74 \t Smith, Ann \n\n0A1B2C3D\tBo  \n"},
                      GoodRoster{"cr_only", "id_code,name\r12ABCD74,\"Smith, Ann\"\r\r0A1B2C3D,Bo\r"},
                      GoodRoster{"quoted_name_over_cr_lines", "id_code,name\r12ABCD74,\"Smith, Ann\"\r0A1B2C3D,Bo"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Roster, KeepsThePupilsInOrderWithTheirStudentIdsAndEmails)
{
    // The columns stand in another order than usual and Bo's line leaves two cells empty, so a
    // value put in the wrong field shows up in the entries.
    const Roster::ParseResult parsed = Roster::Parse(
        "email,name,student_id,id_code\n"
        "ann@school.example,\"Smith, Ann\",S-1001,12abcd74\n"
        ",Bo,,0A1B2C3D\n"
        "cy@school.example,Cy,S-1003,00000F0F\n");
    ASSERT_TRUE(parsed.roster) << "line " << parsed.errorLine << ": " << parsed.error;
    // The code typed as 12abcd74 is stored in upper case, while the other texts stay as they were
    // typed.
    const std::vector<RosterEntry> expected = {
        {"12ABCD74", 0x12ABCD, "Smith, Ann", "S-1001", "ann@school.example", 2},
        {"0A1B2C3D", 0x0A1B2C, "Bo", "", "", 3},
        {"00000F0F", 0x00000F, "Cy", "S-1003", "cy@school.example", 4},
    };
    EXPECT_EQ(parsed.roster->Entries(), expected);
    // One pupil with a student ID or an email is enough: Bo has neither and both answers are still
    // true.
    EXPECT_TRUE(parsed.roster->HasStudentIDs());
    EXPECT_TRUE(parsed.roster->HasEmails());

    ASSERT_NE(parsed.roster->Find(0x00000F), nullptr);
    EXPECT_EQ(parsed.roster->Find(0x00000F)->name, "Cy");
    EXPECT_EQ(parsed.roster->Find(0x4A3F21), nullptr);
    ASSERT_NE(parsed.roster->FindStudent("S-1001"), nullptr);
    EXPECT_EQ(parsed.roster->FindStudent("S-1001")->idCode, "12ABCD74");
    // Student IDs are compared with their case. Emails are not, as the "email_twice" row among the
    // faults shows.
    EXPECT_EQ(parsed.roster->FindStudent("s-1001"), nullptr);
    EXPECT_EQ(parsed.roster->FindStudent(""), nullptr);  // Bo has none
    ASSERT_NE(parsed.roster->NameOf(0x0A1B2C), nullptr);
    EXPECT_EQ(*parsed.roster->NameOf(0x0A1B2C), "Bo");
}

// Without a header the two fields are taken as code and name. No columns had to be chosen by
// title, so there is no note either.
TEST(Roster, WithoutTheOptionalColumnsHasNoStudentIdsOrEmails)
{
    const Roster::ParseResult parsed = Roster::Parse("12ABCD74,Ann\n");
    ASSERT_TRUE(parsed.roster) << parsed.error;
    EXPECT_FALSE(parsed.roster->HasStudentIDs());
    EXPECT_FALSE(parsed.roster->HasEmails());
    EXPECT_EQ(parsed.roster->Entries().at(0).studentID, "");
    EXPECT_TRUE(parsed.notes.empty());
}

// A header line, the note that must report how its columns were taken, and the pupil that results.
// The pupil shows that the columns were really read that way and not just reported so.
struct HeaderCase {
    const char* name;
    std::string text;
    std::string note;
    RosterEntry first;
};

class RosterHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(RosterHeader, TakesTheColumnsByTheirNamesAndSaysWhich)
{
    const Roster::ParseResult parsed = Roster::Parse(GetParam().text);
    ASSERT_TRUE(parsed.roster) << "line " << parsed.errorLine << ": " << parsed.error;
    // Compares with a list of one, so a second note fails the test as well as a wrong one.
    EXPECT_EQ(parsed.notes, std::vector<std::string>{GetParam().note});
    ASSERT_EQ(parsed.roster->Size(), 1u);
    EXPECT_EQ(parsed.roster->Entries()[0], GetParam().first);
}

// The note lists the columns in a fixed order (code, names, student ID, email) and not in the
// file's: "Clicker" comes last in its header but first in the note. Titles are quoted as typed,
// without the blanks around them. First and last name are joined in that order, so Surname before
// First name still gives "Ann Smith".
INSTANTIATE_TEST_SUITE_P(
    Spellings, RosterHeader,
    ::testing::Values(
        HeaderCase{"as_typed",
                   "ID Code,Name\n12ABCD74,Ann\n",
                   "columns taken from the header: \"ID Code\" as id_code, \"Name\" as name",
                   {"12ABCD74", 0x12ABCD, "Ann", "", "", 2}},
        HeaderCase{"vote_log_output",
                   "time,id_code,answer,code,name\n2026-12-22T09:15:02.345+01:00,12ABCD74,A,1,Ann\n",
                   "columns taken from the header: \"id_code\" as id_code, \"name\" as name; ignored: \"time\", "
                   "\"answer\", \"code\"",
                   {"12ABCD74", 0x12ABCD, "Ann", "", "", 2}},
        HeaderCase{"first_and_last_names",
                   "Surname;First name;Student number;E-mail;Clicker\n"
                   "Smith;Ann;1001;ann@school.example;0a1b2c3d\n",
                   "columns taken from the header: \"Clicker\" as id_code, \"First name\" as first name, "
                   "\"Surname\" as last name, \"Student number\" as student_id, \"E-mail\" as email",
                   {"0A1B2C3D", 0x0A1B2C, "Ann Smith", "1001", "ann@school.example", 2}},
        HeaderCase{"a_name_column_wins",
                   "NAME,REMOTE ID,first name\n\n\nSmith Ann,12ABCD74,Ann\n",
                   "columns taken from the header: \"REMOTE ID\" as id_code, \"NAME\" as name; ignored: "
                   "\"first name\"",
                   {"12ABCD74", 0x12ABCD, "Smith Ann", "", "", 4}},
        // A column whose title is a hex word still makes a header.
        HeaderCase{"hex_word_title",
                   "Name,ID Code,Face\nAnn,12ABCD74,:-)\n",
                   "columns taken from the header: \"ID Code\" as id_code, \"Name\" as name; ignored: \"Face\"",
                   {"12ABCD74", 0x12ABCD, "Ann", "", "", 2}},
        HeaderCase{"platform_names",
                   " Pupil \tRemote code\tSIS User ID\tEmail Address\n"
                   "Ann\t12ABCD74\t  S-7 \tann@school.example\n",
                   "columns taken from the header: \"Remote code\" as id_code, \"Pupil\" as name, "
                   "\"SIS User ID\" as student_id, \"Email Address\" as email",
                   {"12ABCD74", 0x12ABCD, "Ann", "S-7", "ann@school.example", 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// The bytes of a file, the name of pupil 12ABCD in UTF-8 and the notes expected. The list of notes
// is empty for a file that is valid UTF-8 and holds one line for a file read as Windows-1252.
struct EncodingCase {
    const char* name;
    std::string text;
    std::string pupil;
    std::vector<std::string> notes;
};

class RosterEncoding : public ::testing::TestWithParam<EncodingCase> {};

// Checks the notes together with the name, as a changed reading of the file must not go
// unmentioned.
TEST_P(RosterEncoding, GivesUtf8Names)
{
    const Roster::ParseResult parsed = Roster::Parse(GetParam().text);
    ASSERT_TRUE(parsed.roster) << "line " << parsed.errorLine << ": " << parsed.error;
    ASSERT_NE(parsed.roster->NameOf(0x12ABCD), nullptr);
    EXPECT_EQ(*parsed.roster->NameOf(0x12ABCD), GetParam().pupil);
    EXPECT_EQ(parsed.notes, GetParam().notes);
}

// The note names the first byte that is not UTF-8, by its line and its
// place in the line.
std::vector<std::string> ReadAsWindows1252(const char* where)
{
    return {std::string("not UTF-8 (") + where + "), read as Windows-1252"};
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RosterEncoding,
    ::testing::Values(EncodingCase{"utf8", "12ABCD74,Zo\xC3\xAB M\xC3\xBCller \xE2\x82\xAC\n", "Zoë Müller €", {}},
                      EncodingCase{"utf8_bom",
                                   "\xEF\xBB\xBF"
                                   "12ABCD74,Zo\xC3\xAB\n",
                                   "Zoë",
                                   {}},
                      EncodingCase{"windows1252", "12ABCD74,Zo\xEB M\xFCller \x80\x9C\n", "Zoë Müller €œ",
                                   ReadAsWindows1252("byte 12 of line 1 is 0xEB")},
                      // One byte that is no UTF-8 makes the whole file Windows-1252.
                      EncodingCase{"mixed",
                                   "12ABCD74,Zo\xC3\xAB\n0A1B2C3D,Ren\xE9"
                                   "e\n",
                                   "ZoÃ«", ReadAsWindows1252("byte 13 of line 2 is 0xE9")},
                      // The unassigned bytes are kept as the C1 controls of Windows.
                      EncodingCase{"windows1252_unassigned", "12ABCD74,A\x81\x8D\n", "A\xC2\x81\xC2\x8D",
                                   ReadAsWindows1252("byte 11 of line 1 is 0x81")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuotedRosterText, EscapesControlCharactersAndCutsAt80Characters)
{
    // 80 characters but 160 bytes, as an é takes two bytes in UTF-8. A limit counted in bytes
    // would cut this text, while one counted in characters leaves it whole.
    const std::string e80 = [] {
        std::string text;
        for (int k = 0; k < 80; ++k)
            text += "\xC3\xA9";
        return text;
    }();
    EXPECT_EQ(QuotedRosterText("Ann"), "Ann");
    // A control character becomes a backslash, an x and two lower-case hex digits, tab and DEL
    // included. The printable rest of a terminal sequence, here "[2J", stays as it is.
    EXPECT_EQ(QuotedRosterText("a\x1b[2Jb\tc\x7F"), "a\\x1b[2Jb\\x09c\\x7f");
    // The two bytes are one character, U+009B, and are escaped as one. The literals are split
    // because the 3 and the 1 of "31m" are hex digits too and would otherwise be read as part of
    // the escape.
    EXPECT_EQ(QuotedRosterText("\xC2\x9B"
                               "31m"),
              "\\x9b"
              "31m");  // the C1 CSI
    EXPECT_EQ(QuotedRosterText(e80), e80);
    EXPECT_EQ(QuotedRosterText(e80 + "x"), e80 + "...");
    // The limit counts the characters of the input, not those of the result: 80 escape characters
    // at 4 characters each, and 3 for the dots, make 323.
    EXPECT_EQ(QuotedRosterText(std::string(1000, '\x1b')).size(), 80u * 4 + 3);
}

struct BadRoster {
    const char* name;
    std::string text;
    std::size_t line;
    std::string error;
};

// The common end of the messages about codes that a spreadsheet turned into numbers. It begins
// with its own "; " and is turned into a std::string where it is appended, since it is a
// string_view.
constexpr std::string_view ImportHint =
    "; import the ID code column as text (LibreOffice: column type Text in the import dialog; Excel: Data > From "
    "Text/CSV, Transform Data, data type Text) and save the roster again";

class MalformedRoster : public ::testing::TestWithParam<BadRoster> {};

// One fault refuses the whole roster: pupils read before the faulty line are not handed out, so in
// "check_digits" Ann is not returned although her line is right.
TEST_P(MalformedRoster, NamesTheLine)
{
    const Roster::ParseResult parsed = Roster::Parse(GetParam().text);
    EXPECT_FALSE(parsed.roster);
    EXPECT_EQ(parsed.errorLine, GetParam().line);
    EXPECT_EQ(parsed.error, GetParam().error);
}

// The spreadsheet rows work back to the code that was lost. 1.2345E+82 is 12345 times 10 to the
// 78th, hence 12345E78, and its check digits fit: 12 xor 34 xor 5E is 78. 12322 is filled up to
// eight digits as 00012322, where 00 xor 01 xor 23 is 22. "twice" finds a repeated code whatever
// its case. The "utf16" text needs its length of 10, because its zero bytes would otherwise end
// the string early.
INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedRoster,
    ::testing::Values(
        BadRoster{"one_field", "12ABCD74,Ann\n0A1B2C3D\n", 2, "expected 2 fields (id_code,name), found 1"},
        BadRoster{"three_fields", "12ABCD74,Ann,extra\n", 1,
                  "expected 2 fields (id_code,name), found 3; a roster with more columns needs a header line"},
        BadRoster{"check_digits", "12ABCD74,Ann\n\n0A1B2C3E,Bo\n", 3,
                  "check digits 3E do not match 0A1B2C; its ID code is 0A1B2C3D"},
        BadRoster{"remote_id_only", "12ABCD,Ann\n", 1,
                  "'12ABCD' is not an ID code (8 hex digits, the last two the check digits)"},
        BadRoster{"no_name", "12ABCD74,\n", 1, "no name for 12ABCD74"},
        BadRoster{"reserved_name", "12ABCD74,(unknown)\n", 1, "the name (unknown) marks remotes not on the roster"},
        BadRoster{"twice", "12ABCD74,Ann\n0A1B2C3D,Bo\n12abcd74,Cy\n", 3, "12abcd74 is listed already on line 1"},
        BadRoster{"header_without_name", "id_code,class\n12ABCD74,Ann\n", 1,
                  "the header has an id_code column but no name column"},
        BadRoster{"short_under_header", "name,x,id_code\nAnn,1\n", 2, "fewer fields than the header names"},
        BadRoster{"open_quote", "12ABCD74,\"Ann\n", 1, "a quoted field is not closed"},
        BadRoster{"wrong_check_digits", "12ABCD75,Ann\n", 1,
                  "check digits 75 do not match 12ABCD; its ID code is 12ABCD74"},
        // A first pupil named like a column is no header.
        BadRoster{"first_pupil_named_like_a_column", "12ABCD75,Student\n", 1,
                  "check digits 75 do not match 12ABCD; its ID code is 12ABCD74"},
        BadRoster{"wrong_check_digits_lower_case", "id_code;name\n12abcd75;Ann\n", 2,
                  "check digits 75 do not match 12ABCD; its ID code is 12ABCD74"},
        BadRoster{"scientific", "id_code,name\n1.2345E+82,Ann\n", 2,
                  "'1.2345E+82' is not an ID code: a spreadsheet took the ID code 12345E78 for a number and wrote "
                  "it in scientific notation"
                      + std::string(ImportHint)},
        BadRoster{"scientific_decimal_comma", "1,2345E+82;Ann\n", 1,
                  "'1,2345E+82' is not an ID code: a spreadsheet took the ID code 12345E78 for a number and wrote "
                  "it in scientific notation"
                      + std::string(ImportHint)},
        BadRoster{"leading_zeros", "12ABCD74,Ann\n12322,Bo\n", 2,
                  "'12322' is not an ID code: a spreadsheet took the ID code 00012322 for a number and dropped its "
                  "leading zeros"
                      + std::string(ImportHint)},
        BadRoster{"escape_sequence", "\x1b[31mred\x07,Ann\n", 1,
                  "'\\x1b[31mred\\x07' is not an ID code (8 hex digits, the last two the check digits)"},
        BadRoster{"long_field", std::string(300, 'x') + ",Ann\n", 1,
                  "'" + std::string(80, 'x') + "...' is not an ID code (8 hex digits, the last two the check digits)"},
        BadRoster{"windows1252_code", "12ABCD74,Ann\n\xE9,Bo\n", 2,
                  "'\xC3\xA9' is not an ID code (8 hex digits, the last two the check digits)"},
        BadRoster{"cr_only_line_3", "12ABCD74,Ann\r0A1B2C3D,Bo\r12ABCD75,Cy\r", 3,
                  "check digits 75 do not match 12ABCD; its ID code is 12ABCD74"},
        BadRoster{"blank_name", "12ABCD74,   \n", 1, "no name for 12ABCD74"},
        BadRoster{"student_id_twice", "id_code,name,student_id\n12ABCD74,Ann,S1\n0A1B2C3D,Bo,S1\n", 3,
                  "student_id \"S1\" is listed already on line 2"},
        BadRoster{"email_twice", "id_code,name,email\n12ABCD74,Ann,ann@x.example\n0A1B2C3D,Bo,Ann@X.example\n", 3,
                  "email \"Ann@X.example\" is listed already on line 2"},
        BadRoster{"utf16", std::string("\xFF\xFEI\0D\0\t\0N\0", 10), 1,
                  "the roster is UTF-16 (\"Unicode Text\"); save it as CSV (\"CSV UTF-8\" where offered)"},
        BadRoster{"column_twice", "name,id_code,Name\n", 1, "the header has two name columns: \"name\" and \"Name\""},
        // A header in another language: what it holds, what is known and
        // where to read more, instead of a count of its fields.
        BadRoster{"unknown_header", "Nom;Pr\xC3\xA9nom;Num\xC3\xA9ro;Courriel\n12ABCD74;Ann;Dupont;S1;a@x.example\n", 1,
                  "this looks like a header, but none of its columns (\"Nom\", \"Pr\xC3\xA9nom\", \"Num\xC3\xA9ro\", "
                  "\"Courriel\") is one the roster knows: name the ID code column \"id_code\" (or \"ID Code\", "
                  "\"Remote\", \"Clicker\") and the name column \"name\" (or \"Pupil\", \"Student\", or \"First "
                  "name\" and \"Last name\"), with \"student_id\" and \"email\" if you like; \"The roster\" in the "
                  "User Guide lists every name taken"},
        BadRoster{"three_names_on_a_later_line", "12ABCD74,Ann\nBo,Cy,Di\n", 2,
                  "expected 2 fields (id_code,name), found 3; a roster with more columns needs a header line"},
        BadRoster{"header_without_id_code", "Name,Class\nAnn,5B\n", 1,
                  "the header has no ID code column (a column named \"id_code\" or \"ID Code\")"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ombrivote::roster
