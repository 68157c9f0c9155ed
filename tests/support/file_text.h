// The whole of a file as it is on disk, for the tests to compare.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace ombrivote::testing {

// Every byte of `path`, unchanged; "" when it cannot be read.
inline std::string FileText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace ombrivote::testing
