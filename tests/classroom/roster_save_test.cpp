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
const std::vector<votelog::RosterRegistration> Registrations = {{"12ABCD74", "Ann", "S1", "ann@school.example"},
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
