// A folder of the test's own, in which files of a given size are made
// (sparse where the file system allows), for the tests of the readers that
// bound a file's size.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace ombrivote::testing {

class SizedFiles : public ::testing::Test {
protected:
    // `prefix` names the folder; `text` begins each file, `extension` ends
    // its name.
    SizedFiles(std::string prefix, std::string text, std::string extension)
        : m_prefix(std::move(prefix)), m_text(std::move(text)), m_extension(std::move(extension))
    {
    }

    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path()
                / (m_prefix + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                   + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // A file of `size` bytes that begins with `text`, or with the usual
    // text.
    std::string FileOf(std::uintmax_t size) { return FileOf(size, m_text); }
    std::string FileOf(std::uintmax_t size, const std::string& text)
    {
        const std::filesystem::path path = m_dir / ("file-" + std::to_string(size) + m_extension);
        std::ofstream(path, std::ios::binary) << text;
        std::filesystem::resize_file(path, size);
        return path.string();
    }

    std::filesystem::path m_dir;

private:
    std::string m_prefix, m_text, m_extension;
};

}  // namespace ombrivote::testing
