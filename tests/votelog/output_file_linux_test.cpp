// A write that fails part way (a full disk, here the file size limit) cuts
// the output file back to its last whole line, so that the next run goes on
// from there.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "console/csv.h"
#include "tests/support/file_text.h"
#include "votelog/output_file.h"
#include "votelog/vote_record.h"

namespace ombrivote::votelog {

using console::ByteOrderMark;

namespace {

namespace fs = std::filesystem;

TEST(OutputFileOnLinux, AFailedWriteIsCutBackToTheLastWholeLine)
{
    const fs::path path = fs::temp_directory_path() / ("ombrivote-output-cut-" + std::to_string(::getpid()) + ".csv");
    const std::string line = "2026-12-22T09:15:02.345+01:00,12ABCD74,A,1\n";
    // A last line cut by hand: the failed poll's LF before it goes too.
    const std::string before = std::string(ByteOrderMark) + std::string(CsvHeader(false)) + line + "2026-12";
    {
        std::ofstream file(path, std::ios::binary);
        file << before;
    }
    std::string poll;
    for (int k = 0; k < 100; ++k)
        poll += line;
    const OutputFile::Request request{path.string(), OutputMode::Append, {false, CsvHeader(false)}, std::nullopt, ""};

    // In a child, where the file may grow by 100 bytes only: the write is
    // taken in part, then refused.
    const auto writeWithLimit = [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const auto most = static_cast<rlim_t>(before.size() + 100);
        const rlimit limit{most, most};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const OutputFile::Opened opened = OutputFile::Open(request);
        std::_Exit(opened.file && !opened.file->Write(poll) ? 0 : 1);
    };
    EXPECT_EXIT(writeWithLimit(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(testing::FileText(path), before);

    // The next run starts on a line of its own.
    const OutputFile::Opened opened = OutputFile::Open(request);
    ASSERT_TRUE(opened.file) << opened.error;
    EXPECT_TRUE(opened.file->Write(line));
    EXPECT_EQ(testing::FileText(path), before + "\n" + line);
    fs::remove(path);
}

// With --roster the output holds pupils' names: a file the program makes is
// its owner's only, whatever the umask; a file that was there keeps the
// mode its owner gave it.
TEST(OutputFileOnLinux, AFileItMakesIsTheOwnersOnly)
{
    const fs::path dir = fs::temp_directory_path() / ("ombrivote-output-mode-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const mode_t umaskBefore = ::umask(022);
    const auto modeOf = [](const std::string& path) {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
    };
    const OutputKind csv{false, CsvHeader(true)};
    const struct {
        OutputMode mode;
        const char* name;
    } made[] = {{OutputMode::Append, "append.csv"}, {OutputMode::New, "new.csv"}, {OutputMode::Overwrite, "over.csv"}};
    for (const auto& c : made) {
        const OutputFile::Opened opened =
            OutputFile::Open({(dir / c.name).string(), c.mode, csv, std::nullopt, "2026-12-22T09:15:02.345+01:00"});
        ASSERT_TRUE(opened.file) << opened.error;
        EXPECT_EQ(modeOf(opened.file->Path()), 0600u) << opened.file->Path();
    }
    const fs::path kept = dir / "kept.csv";
    std::ofstream(kept) << CsvHeader(true);
    ::chmod(kept.c_str(), 0644);
    {
        const OutputFile::Opened opened = OutputFile::Open({kept.string(), OutputMode::Append, csv, std::nullopt, ""});
        ASSERT_TRUE(opened.file) << opened.error;
    }
    EXPECT_EQ(modeOf(kept.string()), 0644u);
    ::umask(umaskBefore);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ombrivote::votelog
