// Filling in the ID codes of registered remotes: the cells filled, the rest
// of the file as it was, new pupils added in the roster's own columns, and
// the result read back as a roster with the codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "roster/roster.h"
#include "roster/roster_id_codes.h"

namespace ombrivote::roster {
namespace {

TEST(FillInIdCodes, FillsTheCellsAndKeepsTheRestOfTheFile)
{
    // A row gives the bytes of the file, the registrations to fill in and the bytes expected back.
    // In the first row Cy is registered before Ann, yet the pupils keep their places in the file,
    // so the order of the registrations does not reorder the lines.
    const struct {
        const char* what;
        std::string before;
        // Written as ID code, name, student ID and email; an empty string stands for a detail that
        // was not given.
        std::vector<RosterRegistration> registrations;
        // Compared byte for byte, so separators, quotes, line ends and the encoding count as much
        // as the codes.
        std::string after;
    } cases[] = {
        {"header, an ignored column, quotes and CR LF kept; matched by name, student_id and email",
         "id_code,name,class,student_id,email\r\n,\"Smith, Ann\",7b,S1,ann@school.example\r\n0A1B2C3D,Bo,7b,S2,\r\n"
         ",Cy,7b,S3,\r\n",
         {{"00000F0F", "Cy", "S3", ""}, {"12ABCD74", "Smith, Ann", "S1", "ann@school.example"}},
         "id_code,name,class,student_id,email\r\n12ABCD74,\"Smith, Ann\",7b,S1,ann@school.example\r\n"
         "0A1B2C3D,Bo,7b,S2,\r\n00000F0F,Cy,7b,S3,\r\n"},
        {"no header: a typed name added as a line of two fields",
         ",Ann\n0A1B2C3D,Bo\n",
         {{"12ABCD74", "Ann", "", ""}, {"00000F0F", "Dee", "", ""}},
         "12ABCD74,Ann\n0A1B2C3D,Bo\n00000F0F,Dee\n"},
        {"semicolons and no last line end: the new line quoted for ';' and kept from being a formula",
         "Name;ID Code\nAnn;",
         {{"12ABCD74", "Ann", "", ""}, {"00000F0F", "=Di;Do", "", ""}},
         "Name;ID Code\nAnn;12ABCD74\n\"'=Di;Do\";00000F0F\n"},
        {"two pupils of one name: each registration takes the next",
         "id_code,name\n,Ann\n,Ann\n",
         {{"12ABCD74", "Ann", "", ""}, {"00000F0F", "Ann", "", ""}},
         "id_code,name\n12ABCD74,Ann\n00000F0F,Ann\n"},
        {"first and last names: the typed name goes in the first",
         "first name,last name,id_code\nAnn,Smith,\n",
         {{"12ABCD74", "Ann Smith", "", ""}, {"00000F0F", "Dee", "", ""}},
         "first name,last name,id_code\nAnn,Smith,12ABCD74\nDee,,00000F0F\n"},
        {"last names only: the typed name goes in the last",
         "Surname,id_code\nSmith,12ABCD74\n",
         {{"00000F0F", "Dee", "", ""}},
         "Surname,id_code\nSmith,12ABCD74\nDee,00000F0F\n"},
        {"Windows-1252 written back as Windows-1252, a typed name's \xE2\x82\xAC and \xC5\x92 included",
         ",\xC9mile\r\n",
         {{"12ABCD74", "\xC3\x89mile", "", ""},
          {"00000F0F",
           "\xC5\x92"
           "dipe \xE2\x82\xAC",
           "", ""}},
         "12ABCD74,\xC9mile\r\n00000F0F,\x8C"
         "dipe \x80\r\n"},
        {"Windows-1252 given a name it cannot hold: UTF-8 with a byte order mark",
         ",\xC9mile\n",
         {{"12ABCD74", "\xC3\x89mile", "", ""}, {"00000F0F", "\xC5\x81ukasz", "", ""}},
         "\xEF\xBB\xBF"
         "12ABCD74,\xC3\x89mile\n00000F0F,\xC5\x81ukasz\n"},
        {"UTF-8 without a byte order mark kept so, tabs kept",
         "id_code\tname\n\t\xC3\x89mile\n",
         {{"12ABCD74", "\xC3\x89mile", "", ""}},
         "id_code\tname\n12ABCD74\t\xC3\x89mile\n"},
        {"a byte order mark kept; codes saved before are not added again",
         "\xEF\xBB\xBFid_code,name\n12ABCD74,Ann\n",
         {{"12ABCD74", "Ann", "", ""}},
         "\xEF\xBB\xBFid_code,name\n12ABCD74,Ann\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FilledRoster filled = FillInIdCodes(c.before, c.registrations);
        // Ends the test at the first row that is refused, since the lines after it dereference the
        // bytes.
        ASSERT_TRUE(filled.bytes) << filled.error;
        EXPECT_EQ(*filled.bytes, c.after);
        // Read back, every registered remote is its pupil's.
        const Roster::ParseResult read = Roster::Parse(*filled.bytes);
        // The names come back as UTF-8 whatever the file's encoding, which is why they can be
        // compared with the registrations even in the Windows-1252 rows.
        ASSERT_TRUE(read.roster) << read.error;
        for (const RosterRegistration& registration : c.registrations) {
            // The optional is dereferenced unchecked, so the codes in the table need matching
            // check digits. 00000F0F, for example, is looked up as remote 0x00000F.
            const RosterEntry* entry = read.roster->Find(*RemoteIDOfCode(registration.idCode));
            ASSERT_NE(entry, nullptr) << registration.idCode;
            // The apostrophe put before a leading '=' is part of the field's text and survives the
            // reading: "=Di;Do" comes back as "'=Di;Do". The quotes around that field are CSV
            // syntax and are gone again.
            EXPECT_EQ(entry->name, registration.name.starts_with('=') ? "'" + registration.name : registration.name);
        }
    }
}

// Two refusals at different stages: the first file is no valid roster before anything is filled
// in, the second becomes a different one through the filling. In both, bytes stays empty and error
// says why.
TEST(FillInIdCodes, RefusesAFileThatIsNoRosterNowOrWouldReadAnotherWay)
{
    // Even with no registrations to fill in, the file is checked as a roster, and the error
    // carries the line and the code that would be right.
    const FilledRoster filled = FillInIdCodes("id_code,name\n12ABCD75,Ann\n", std::vector<RosterRegistration>{});
    EXPECT_FALSE(filled.bytes);
    EXPECT_EQ(filled.error, "line 2: check digits 75 do not match 12ABCD; its ID code is 12ABCD74");

    // A stray quote in the first line: with a line added, the comma of the
    // new name would be taken for the separator.
    const std::vector<RosterRegistration> registrations = {{"12ABCD74", "Ann,\"x", "", ""},
                                                           {"00000F0F", "New, \"pupil\"", "", ""}};
    // Read alone, the line has an empty code and the name Ann,"x with ';' between them. The first
    // registration matches that pupil; the second matches nobody and needs a line of its own.
    const FilledRoster odd = FillInIdCodes(";Ann,\"x", registrations);
    EXPECT_FALSE(odd.bytes);
    EXPECT_EQ(odd.error, "with the ID codes filled in it would not read as the same roster; fill them in by hand");
}

}  // namespace
}  // namespace ombrivote::roster
