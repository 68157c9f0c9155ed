// Registrations saved into the roster file: filled in with the other
// columns kept, the old file replaced only once the new one is whole, and a
// failure said while the old roster stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "classroom/roster_save.h"
#include "tests/lesson/lesson_folder.h"
#include "tests/support/file_text.h"

namespace ombrivote::classroom {
namespace {

namespace fs = std::filesystem;

const std::string Before = "id_code,name,student_id,email,class\n,Ann,S1,ann@school.example,7b\n0A1B2C3D,Bo,S2,,7b\n";
const std::vector<roster::RosterRegistration> Registrations = {{"12ABCD74", "Ann", "S1", "ann@school.example"},
                                                               {"00000F0F", "Dee", "", ""}};

void Write(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

TEST(RosterSave, FillsInTheCodesAndKeepsTheOtherColumns)
{
    testing::LessonFolder folder;
    const fs::path roster = folder / "7b.csv";
    Write(roster, Before);
    const std::string after =
        "id_code,name,student_id,email,class\n12ABCD74,Ann,S1,ann@school.example,7b\n"
        "0A1B2C3D,Bo,S2,,7b\n00000F0F,Dee,,,\n";
    ASSERT_EQ(SaveRegistrations(roster.string(), Registrations), "");
    EXPECT_EQ(testing::FileText(roster), after);
    // Saved again (the next registration saves them all): nothing added twice.
    ASSERT_EQ(SaveRegistrations(roster.string(), Registrations), "");
    EXPECT_EQ(testing::FileText(roster), after);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1)
        << "only the roster is left in its folder";
}

// The roster is the teacher's file: saved, it keeps its encoding, its
// separator, its line ends and who may read it, where it came back as
// UTF-8 with a byte order mark, readable by its owner only.
TEST(RosterSave, TheFileKeepsItsEncodingSeparatorLineEndsAndRights)
{
    testing::LessonFolder folder;
    using fs::perms;
    const struct {
        const char* what;
        std::string before;
        perms rights;
        std::string after;
    } cases[] = {
        {"Windows-1252, semicolons, CR LF, readable by all", "Name;id_code\r\n\xC9mile;\r\n",
         perms::owner_read | perms::owner_write | perms::group_read | perms::others_read,
         "Name;id_code\r\n\xC9mile;12ABCD74\r\n"},
        {"UTF-8 without a mark, tabs, LF, readable by the group", "id_code\tname\n\t\xC3\x89mile\n",
         perms::owner_read | perms::owner_write | perms::group_read, "id_code\tname\n12ABCD74\t\xC3\x89mile\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path roster = folder / "9C.csv";
        Write(roster, c.before);
        fs::permissions(roster, c.rights);
        const perms before = fs::status(roster).permissions();
        const std::vector<roster::RosterRegistration> emile = {{"12ABCD74", "\xC3\x89mile", "", ""}};
        ASSERT_EQ(SaveRegistrations(roster.string(), emile), "");
        EXPECT_EQ(testing::FileText(roster), c.after);
        EXPECT_EQ(fs::status(roster).permissions(), before);
    }
}

TEST(RosterSave, AFailureIsSaidAndLeavesTheOldFileWhole)
{
    testing::LessonFolder folder;
    const fs::path roster = folder / "7b.csv";
    Write(roster, Before);
    // The file beside it cannot be written: a folder of that name, not empty.
    fs::create_directory(folder / "7b.csv.part");
    Write(folder / "7b.csv.part" / "x", "x");
    EXPECT_NE(SaveRegistrations(roster.string(), Registrations), "");
    EXPECT_EQ(testing::FileText(roster), Before);

    EXPECT_NE(SaveRegistrations((folder / "gone.csv").string(), Registrations), "");
    EXPECT_FALSE(fs::exists(folder / "gone.csv"));

    Write(roster, "id_code,name\n12ABCD75,Ann\n");
    EXPECT_EQ(SaveRegistrations(roster.string(), Registrations),
              "it is not a roster now (line 2: check digits 75 do not match 12ABCD; its ID code is 12ABCD74)");
    EXPECT_EQ(testing::FileText(roster), "id_code,name\n12ABCD75,Ann\n");
}

}  // namespace
}  // namespace ombrivote::classroom
