// The outside files' reader on Windows: the names Windows keeps for its
// devices in every folder, and pipes, are refused before anything is opened.
#include <gtest/gtest.h>

#include <string>

#include "program/outside_file.h"

namespace ombrivote {
namespace {

TEST(OutsideFileOnWindows, RefusesDevicesByTheirNames)
{
    const struct {
        const char* path;
        const char* cause;
    } cases[] = {
        {"NUL", "not a regular file (a device)"},
        {"con", "not a regular file (a device)"},
        {"CONIN$", "not a regular file (a device)"},
        {"COM1", "not a regular file (a device)"},
        {"com9:", "not a regular file (a device)"},
        {"C:\\Users\\Public\\LPT1.csv", "not a regular file (a device)"},
        {"roster\\aux .txt", "not a regular file (a device)"},
        {"\\\\.\\pipe\\ombrivote", "not a regular file (a device)"},
        {"\\\\.\\COM3", "not a regular file (a device)"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(OutsideFile::Open(c.path, why)) << c.path;
        EXPECT_EQ(why, c.cause) << c.path;
        EXPECT_EQ(NotARegularFile(c.path), c.cause) << c.path;
        const OutsideFileRead read = ReadOutsideFile(c.path);
        EXPECT_FALSE(read.bytes) << c.path;
        EXPECT_EQ(read.error, c.cause) << c.path;
    }
    // Names that only begin like a device's are files.
    for (const char* name : {"console.csv", "COM10", "nullish", "auxiliary.txt"})
        EXPECT_EQ(NotARegularFile(name), "No such file or directory") << name;
}

}  // namespace
}  // namespace ombrivote
