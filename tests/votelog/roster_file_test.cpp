// The roster's file: read whole when it is a regular file within the bound,
// refused with the reason otherwise, on either system.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "votelog/roster_file.h"

namespace ombrivote::votelog {
namespace {

namespace fs = std::filesystem;

class RosterFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the folder's name, so two tests of this fixture do not delete
        // each other's files.
        m_dir = fs::temp_directory_path()
                / ("ombrivote-roster-file-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                   + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left behind; a folder that does not exist is no
        // error for remove_all.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // A file of `size` bytes, sparse where the file system allows.
    std::string FileOf(std::uintmax_t size, const std::string& text = "12ABCD74,Ann\n")
    {
        // The size is in the name, so files of different sizes made by one test stay apart.
        const fs::path path = m_dir / ("roster-" + std::to_string(size) + ".csv");
        // The temporary stream closes at the end of this statement, so the text is on file before
        // resize_file cuts it or pads it with zero bytes.
        std::ofstream(path, std::ios::binary) << text;
        fs::resize_file(path, size);
        return path.string();
    }

    fs::path m_dir;
};

TEST_F(RosterFile, ReadsARegularFileWholeUpToTheBound)
{
    // The default text is exactly 13 bytes long, so resizing changes nothing here.
    const RosterFileRead small = ReadRosterFile(FileOf(13));
    ASSERT_TRUE(small.bytes) << small.error;
    EXPECT_EQ(*small.bytes, "12ABCD74,Ann\n");

    // The bound itself is still allowed; the refusal test below starts one byte above it.
    const RosterFileRead largest = ReadRosterFile(FileOf(MaxRosterBytes));
    ASSERT_TRUE(largest.bytes) << largest.error;
    EXPECT_EQ(largest.bytes->size(), MaxRosterBytes);
    EXPECT_EQ(largest.bytes->substr(0, 13), "12ABCD74,Ann\n");

    // An empty file is a successful read of no bytes: `bytes` is set and holds "", unlike after a
    // refusal, where it is unset.
    const RosterFileRead empty = ReadRosterFile(FileOf(0, ""));
    ASSERT_TRUE(empty.bytes) << empty.error;
    EXPECT_EQ(*empty.bytes, "");
}

#ifdef _WIN32
constexpr const char* Device = "NUL";
constexpr const char* DeviceReason = "not a regular file";
#else
constexpr const char* Device = "/dev/null";
constexpr const char* DeviceReason = "not a regular file (a character device)";
#endif

TEST_F(RosterFile, RefusesWhatIsNoRosterWithTheReason)
{
    // Built inside the test because the paths need m_dir, which SetUp fills. A missing folder on
    // the way is reported in the same words as a missing file.
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {FileOf(MaxRosterBytes + 1), RosterTooLarge},
        {m_dir.string(), RosterIsAFolder},
        {(m_dir / "none.csv").string(), "No such file or directory"},
        {(m_dir / "none" / "roster.csv").string(), "No such file or directory"},
        {Device, DeviceReason},
    };
    for (const auto& c : cases) {
        const RosterFileRead read = ReadRosterFile(c.path);
        EXPECT_FALSE(read.bytes) << c.path;
        EXPECT_EQ(read.error, c.error) << c.path;
    }
}

}  // namespace
}  // namespace ombrivote::votelog
