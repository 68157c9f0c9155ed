// Exports read back by Python's csv and json modules (read_back.py), so
// that the tests see them as a spreadsheet or a program would.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ombrivote::testing {

using CsvRows = std::vector<std::vector<std::string>>;

// What read_back.py prints for `text`; a fault fails the test.
inline std::string ReadBack(const std::string& mode, const std::string& text)
{
    static int files = 0;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path()
        / ("ombrivote-read-back-" + std::to_string(::getpid()) + "-" + std::to_string(++files));
    std::ofstream(file, std::ios::binary) << text;
    const std::string command =
        std::string(OMBRIVOTE_PYTHON) + " " + OMBRIVOTE_READ_BACK + " " + mode + " '" + file.string() + "'";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return output;
    }
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        output.append(chunk, n);
    const int status = ::pclose(pipe);
    std::filesystem::remove(file);
    EXPECT_EQ(status, 0) << "read_back.py " << mode << " refused:\n" << text;
    return output;
}

inline CsvRows ReadCsvBack(const std::string& text)
{
    CsvRows rows;
    const std::string cells = ReadBack("csv", text);
    std::vector<std::string> row(1);
    for (char c : cells) {
        if (c == '\x1e') {
            rows.push_back(std::move(row));
            row.assign(1, "");
        } else if (c == '\x1f') {
            row.emplace_back();
        } else {
            row.back().push_back(c);
        }
    }
    return rows;
}

// The JSON document's values, one "path=value" a line.
inline std::vector<std::string> ReadJsonBack(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : ReadBack("json", text)) {
        if (c == '\n')
            lines.push_back(std::move(line)), line.clear();
        else
            line.push_back(c);
    }
    return lines;
}

}  // namespace ombrivote::testing
