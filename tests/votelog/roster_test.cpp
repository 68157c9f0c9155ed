// The roster: the forms it takes and the faults it names by line.
#include <gtest/gtest.h>

#include "votelog/roster.h"

namespace ombrivote::votelog {
namespace {

// In these codes the last two digits are the XOR of the three ID bytes: 12 ^ AB ^ CD = 74, so
// 12ABCD74 gives 0x12ABCD.
TEST(RemoteIDOfCode, TakesOnlyCodesWithTheirCheckDigits)
{
    EXPECT_EQ(RemoteIDOfCode("12ABCD74"), 0x12ABCD);
    EXPECT_EQ(RemoteIDOfCode("12abcd74"), 0x12ABCD);
    // Leading zeros count toward the eight digits, and a small ID is still found: 00 ^ 00 ^ 0F =
    // 0F.
    EXPECT_EQ(RemoteIDOfCode("00000F0F"), 0x00000F);
    EXPECT_EQ(RemoteIDOfCode("12ABCD75"), std::nullopt);  // a typo
    // One digit short and, below, one too many: the length must be exactly eight, with neither
    // padding nor cutting.
    EXPECT_EQ(RemoteIDOfCode("12ABCD7"), std::nullopt);
    EXPECT_EQ(RemoteIDOfCode("12ABCD744"), std::nullopt);
    EXPECT_EQ(RemoteIDOfCode("12ABCG74"), std::nullopt);
    // This has eight characters, so the length alone does not refuse it. Number parsers such as
    // strtol skip leading blanks, and one used without a check on each character would let it
    // through.
    EXPECT_EQ(RemoteIDOfCode(" 2ABCD74"), std::nullopt);
}

// Every text here must hold the same two pupils, Ann and Bo, because one test body checks them
// all. The name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
struct GoodRoster {
    const char* name;
    std::string text;
};

class RosterForms : public ::testing::TestWithParam<GoodRoster> {};

TEST_P(RosterForms, GiveTheSameNames)
{
    const Roster::ParseResult parsed = Roster::Parse(GetParam().text);
    // Stops here on a failed parse, since the lines below dereference the optional; the message
    // carries the parser's own line and error.
    ASSERT_TRUE(parsed.roster) << "line " << parsed.errorLine << ": " << parsed.error;
    EXPECT_EQ(parsed.roster->Size(), 2u);
    ASSERT_NE(parsed.roster->NameOf(0x12ABCD), nullptr);
    EXPECT_EQ(*parsed.roster->NameOf(0x12ABCD), "Smith, Ann");
    ASSERT_NE(parsed.roster->NameOf(0x0A1B2C), nullptr);
    EXPECT_EQ(*parsed.roster->NameOf(0x0A1B2C), "Bo");
    // A remote that is not listed gives a null pointer, not an empty name.
    EXPECT_EQ(parsed.roster->NameOf(0x4A3F21), nullptr);
}

// Between them the forms show that columns are found by their header names in any letter case and
// order, that other columns such as time and answer are passed over, and that the last line needs
// no line end.
INSTANTIATE_TEST_SUITE_P(
    Forms, RosterForms,
    ::testing::Values(GoodRoster{"plain", "12ABCD74,\"Smith, Ann\"\n0a1b2c3d,Bo\n"},
                      GoodRoster{"header_crlf_bom_blank_lines",
                                 "\xEF\xBB\xBFid_code,name\r\n\r\n12ABCD74,\"Smith, Ann\"\r\n0A1B2C3D,Bo"},
                      // The CSV output with a name column filled in.
                      GoodRoster{"output_with_names",
                                 "time,id_code,answer,code,name\n"
                                 "2026-12-22T09:15:02.345+01:00,12ABCD74,A,1,\"Smith, Ann\"\n"
                                 "2026-12-22T09:15:03.001+01:00,0A1B2C3D,,6,Bo\n"},
                      GoodRoster{"columns_swapped", "NAME,ID_CODE\n\"Smith, Ann\",12ABCD74\nBo,0A1B2C3D\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Roster, KeepsThePupilsInOrderWithTheirStudentIdsAndEmails)
{
    // The header puts id_code last and Bo's line leaves two fields empty, so a mix-up of columns
    // or a dropped empty field shows in the entries.
    const Roster::ParseResult parsed = Roster::Parse(
        "email,name,student_id,id_code\n"
        "ann@school.example,\"Smith, Ann\",S-1001,12abcd74\n"
        ",Bo,,0A1B2C3D\n"
        "cy@school.example,Cy,S-1003,00000F0F\n");
    ASSERT_TRUE(parsed.roster) << "line " << parsed.errorLine << ": " << parsed.error;
    const std::vector<RosterEntry> expected = {
        {"12ABCD74", 0x12ABCD, "Smith, Ann", "S-1001", "ann@school.example", 2},
        {"0A1B2C3D", 0x0A1B2C, "Bo", "", "", 3},
        {"00000F0F", 0x00000F, "Cy", "S-1003", "cy@school.example", 4},
    };
    EXPECT_EQ(parsed.roster->Entries(), expected);
    EXPECT_TRUE(parsed.roster->HasStudentIDs());
    EXPECT_TRUE(parsed.roster->HasEmails());

    ASSERT_NE(parsed.roster->Find(0x00000F), nullptr);
    EXPECT_EQ(parsed.roster->Find(0x00000F)->name, "Cy");
    EXPECT_EQ(parsed.roster->Find(0x4A3F21), nullptr);
    ASSERT_NE(parsed.roster->FindStudent("S-1001"), nullptr);
    EXPECT_EQ(parsed.roster->FindStudent("S-1001")->idCode, "12ABCD74");
    // Student IDs are matched exactly, unlike ID codes, whose letter case does not matter.
    EXPECT_EQ(parsed.roster->FindStudent("s-1001"), nullptr);
    // Bo's stored student ID is empty too, so a plain comparison would find him; an empty ID must
    // match nobody.
    EXPECT_EQ(parsed.roster->FindStudent(""), nullptr);  // Bo has none
    ASSERT_NE(parsed.roster->NameOf(0x0A1B2C), nullptr);
    EXPECT_EQ(*parsed.roster->NameOf(0x0A1B2C), "Bo");
}

TEST(Roster, WithoutTheOptionalColumnsHasNoStudentIdsOrEmails)
{
    // Without a header the columns are taken as id_code,name.
    const Roster::ParseResult parsed = Roster::Parse("12ABCD74,Ann\n");
    ASSERT_TRUE(parsed.roster) << parsed.error;
    EXPECT_FALSE(parsed.roster->HasStudentIDs());
    EXPECT_FALSE(parsed.roster->HasEmails());
    EXPECT_EQ(parsed.roster->Entries().at(0).studentID, "");
    EXPECT_TRUE(parsed.notes.empty());
}

struct BadRoster {
    const char* name;
    std::string text;
    std::size_t line;
    std::string error;
};

class MalformedRoster : public ::testing::TestWithParam<BadRoster> {};

TEST_P(MalformedRoster, NamesTheLine)
{
    const Roster::ParseResult parsed = Roster::Parse(GetParam().text);
    // One bad line refuses the whole roster, even when good lines stand before it.
    EXPECT_FALSE(parsed.roster);
    EXPECT_EQ(parsed.errorLine, GetParam().line);
    EXPECT_EQ(parsed.error, GetParam().error);
}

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
        BadRoster{"reserved_name", "12ABCD74,(unknown)\n", 1,
                  "the name (unknown) marks remotes not on the roster"},
        BadRoster{"twice", "12ABCD74,Ann\n0A1B2C3D,Bo\n12abcd74,Cy\n", 3, "12abcd74 is listed already on line 1"},
        BadRoster{"header_without_name", "id_code,class\n12ABCD74,Ann\n", 1,
                  "the header has an id_code column but no name column"},
        BadRoster{"short_under_header", "name,x,id_code\nAnn,1\n", 2, "fewer fields than the header names"},
        BadRoster{"open_quote", "12ABCD74,\"Ann\n", 1, "a quoted field is not closed"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ombrivote::votelog
