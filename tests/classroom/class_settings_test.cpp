// The settings file of ombrivote-class: written and read back (in a folder
// not made yet), the question file beside the roster and a file written
// before it was kept, missing, and damaged in the ways a file on a user's
// disk can be.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "classroom/class_settings.h"
#include "lesson/lesson_files.h"
#include "tests/lesson/lesson_folder.h"

namespace ombrivote::classroom {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as given; in text mode Windows would turn each LF into CR LF.
void WriteRaw(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

TEST(ClassSettings, WrittenSettingsReadBackAndReplaceTheOldOnes)
{
    testing::LessonFolder folder;
    // The subfolder doesn't exist yet, so the first write has to make it.
    const fs::path file = ClassSettingsFile(folder / "ombrivote");
    // Each turn overwrites the one before. The empty path comes last, so it has to replace a
    // stored one, not leave it standing.
    for (const std::string roster : {"/home/t/Rosters/7b Physics.csv", "C:\\Users\\t\\Klasse 7ä.csv", ""}) {
        SCOPED_TRACE(roster);
        ASSERT_EQ(WriteClassSettings(file, {roster}), "");
        EXPECT_EQ(ReadClassSettings(file), ClassSettings{roster});
    }
    // Nothing is left beside it.
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path()))
        files.push_back(entry.path());
    EXPECT_EQ(files, std::vector<fs::path>{file});
}

TEST(ClassSettings, AMissingFileGivesTheDefaults)
{
    testing::LessonFolder folder;
    EXPECT_EQ(ReadClassSettings(ClassSettingsFile(folder.Path())), ClassSettings{});
    EXPECT_EQ(ReadClassSettings(folder.Path()), ClassSettings{});  // a folder where the file would be
}

TEST(ClassSettings, ADamagedFileGivesWhatCanBeReadOfIt)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::string lastRoster;
    };
    // The length 23 carries the string past its NUL; without it the bytes would end at "/r/a" and
    // look like a valid path. "\xc3" opens a two-byte UTF-8 character that never ends. The
    // oversized file, 22 + 70000 bytes, begins with a good line that still must not be used.
    const std::vector<Case> cases = {
        {"CR LF lines and comments", "# mine\r\nlast-roster=/r/7b.csv\r\n", "/r/7b.csv"},
        {"no line end, keys unknown", "colour=blue\nnonsense\nlast-roster=/r/7b.csv", "/r/7b.csv"},
        {"the later line counts", "last-roster=/r/a.csv\nlast-roster=/r/b.csv\n", "/r/b.csv"},
        {"not UTF-8", "last-roster=/r/\xe9t\xe9.csv\n", ""},
        {"a control character", std::string("last-roster=/r/a\0b.csv\n", 23), ""},
        {"cut in a character", "last-roster=/r/\xc3", ""},
        {"binary", std::string(300, '\xff'), ""},
        {"too large to be it", "last-roster=/r/7b.csv\n" + std::string(70000, '#'), ""},
        {"empty", "", ""},
    };
    testing::LessonFolder folder;
    const fs::path file = ClassSettingsFile(folder.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opening truncates the file, so nothing of the previous case remains.
        WriteRaw(file, c.bytes);
        EXPECT_EQ(ReadClassSettings(file).lastRoster, c.lastRoster);
    }
}

TEST(ClassSettings, APathThatCannotBeKeptIsRefusedAndTheFileLeftAsItWas)
{
    testing::LessonFolder folder;
    const fs::path file = ClassSettingsFile(folder.Path());
    ASSERT_EQ(WriteClassSettings(file, {"/r/7b.csv"}), "");
    // Written as it is, the line break would start a second last-roster line, and as the later
    // line counts, reading would give "/etc/passwd".
    EXPECT_NE(WriteClassSettings(file, {"/r/a\nlast-roster=/etc/passwd"}), "");
    EXPECT_EQ(ReadClassSettings(file).lastRoster, "/r/7b.csv");
}

TEST(ClassSettings, TheQuestionFileIsKeptBesideTheRosterAndAnOlderFileReadsAsBefore)
{
    testing::LessonFolder folder;
    const fs::path file = ClassSettingsFile(folder / "ombrivote");
    const std::vector<ClassSettings> cases = {
        {"/r/7b.csv", "/q/light.gift"},
        {"", "C:\\Users\\t\\Fragen 7ä.xml"},
        {"/r/7b.csv", ""},
    };
    for (const ClassSettings& settings : cases) {
        SCOPED_TRACE(settings.lastRoster + " | " + settings.lastQuestions);
        ASSERT_EQ(WriteClassSettings(file, settings), "");
        EXPECT_EQ(ReadClassSettings(file), settings);
    }
    // Written before the question file was remembered: the roster as before.
    WriteRaw(file, "# ombrivote-class: what it remembers from one start to the next\nlast-roster=/r/7b.csv\n");
    EXPECT_EQ(ReadClassSettings(file), (ClassSettings{"/r/7b.csv", ""}));
    // A question file's path that cannot be kept leaves the file as it was.
    ASSERT_EQ(WriteClassSettings(file, {"/r/7b.csv", "/q/light.gift"}), "");
    EXPECT_NE(WriteClassSettings(file, {"/r/8a.csv", "/q/a\nlast-roster=/etc/passwd"}), "");
    EXPECT_EQ(ReadClassSettings(file), (ClassSettings{"/r/7b.csv", "/q/light.gift"}));
}

}  // namespace
}  // namespace ombrivote::classroom
