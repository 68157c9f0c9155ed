// The lines of standard input as run takes them: every encoding a teacher's
// tools write, line ends of either system, a bound on a line.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "classroom/command_lines.h"

namespace ombrivote::classroom {
namespace {

using namespace std::string_literals;

struct Read {
    std::vector<std::string> lines;
    std::vector<std::string> notes;  // "N: note" for line N
    std::string failure;
};

// Every line of `input`, taken as the lesson's loop takes them.
Read ReadAll(const std::string& input)
{
    std::istringstream in(input);
    CommandLines commands(in);
    Read read;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!commands.Ended()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the input was not read to its end within 20 s";
            break;
        }
        const std::optional<CommandLines::Line> line = commands.Take();
        if (!line) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        read.lines.push_back(line->text);
        if (!line->note.empty())
            read.notes.push_back(std::to_string(read.lines.size()) + ": " + line->note);
    }
    read.failure = commands.Failure();
    return read;
}

// PowerShell's `>` (UTF-16 LE with a mark), Notepad's "UTF-8 with BOM".
std::string Utf16LE(const std::string& ascii, bool mark)
{
    std::string bytes = mark ? "\xFF\xFE" : "";
    for (const char c : ascii)
        bytes += std::string{c, '\0'};
    return bytes;
}

std::string Utf16BE(const std::string& ascii)
{
    std::string bytes = "\xFE\xFF";
    for (const char c : ascii)
        bytes += std::string{'\0', c};
    return bytes;
}

const std::vector<std::string> OpenCloseQuit = {"open", "close", "quit"};

TEST(CommandLines, AreTakenInEveryEncodingAndLineEnd)
{
    const struct {
        const char* name;
        std::string input;
        std::vector<std::string> lines;
        std::vector<std::string> notes;
    } cases[] = {
        {"utf8", "open\nclose\nquit\n", OpenCloseQuit, {}},
        {"no_last_line_end", "open\nclose\nquit", OpenCloseQuit, {}},
        {"crlf", "open\r\nclose\r\nquit\r\n", OpenCloseQuit, {}},
        {"utf8_bom", "\xEF\xBB\xBFopen\nclose\nquit\n", OpenCloseQuit, {}},
        {"utf16le_bom", Utf16LE("open\r\nclose\r\nquit\r\n", true), OpenCloseQuit, {}},
        {"utf16le_without_bom", Utf16LE("open\nclose\nquit\n", false), OpenCloseQuit, {}},
        {"utf16be_bom", Utf16BE("open\nclose\nquit"), OpenCloseQuit, {}},
        // A character whose UTF-16 holds the byte of a line end stays whole.
        {"utf16le_newline_byte", "\xFF\xFEo\0\x0A\x01\n\0q\0"s, {"o\xC4\x8A", "q"}, {}},
        {"utf16le_title", Utf16LE("open Caf", true) + "\xE9\0\n\0"s, {"open Caf\xC3\xA9"}, {}},
        // A line that is not UTF-8 is Windows-1252, and said; the others
        // stay UTF-8.
        {"windows1252_line",
         "open Zo\xC3\xAB\nopen Ren\xE9\nquit\n",
         {"open Zo\xC3\xAB", "open Ren\xC3\xA9", "quit"},
         {"2: not UTF-8 (byte 9 of line 2 is 0xE9), read as Windows-1252"}},
        {"blank_lines", "\n\n\nquit\n", {"", "", "", "quit"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = ReadAll(c.input);
        EXPECT_EQ(read.lines, c.lines);
        EXPECT_EQ(read.notes, c.notes);
        EXPECT_EQ(read.failure, "");
    }
}

// /dev/zero, a binary file: the line is never whole; the input ends at the
// bound, after the lines before it, and says why.
TEST(CommandLines, EndAtALineTooLong)
{
    const std::string failure = "line 2 is longer than 16 KB, far more than any command: the commands end there";
    const struct {
        const char* name;
        std::string input;
    } cases[] = {
        {"zeros", "open\n" + std::string(MaxCommandLineBytes + 1, '\0') + "\nquit\n"},
        {"utf16", Utf16LE("open\n" + std::string(MaxCommandLineBytes + 1, 'x') + "\nquit\n", true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = ReadAll(c.input);
        EXPECT_EQ(read.lines, std::vector<std::string>{"open"});
        EXPECT_EQ(read.failure, failure);
    }
    const Read longest = ReadAll("open " + std::string(MaxCommandLineBytes - 6, 't') + "\nquit\n");
    EXPECT_EQ(longest.lines.size(), 2u);
    EXPECT_EQ(longest.failure, "");
}

// Far more lines than are read ahead of the loop: none is lost or doubled.
TEST(CommandLines, KeepsEveryLineOfALongInput)
{
    std::string input;
    for (int k = 0; k < 5000; ++k)
        input += "points " + std::to_string(k % 101) + "\n";
    const Read read = ReadAll(input);
    ASSERT_EQ(read.lines.size(), 5000u);
    for (int k = 0; k < 5000; ++k)
        ASSERT_EQ(read.lines[k], "points " + std::to_string(k % 101)) << k;
}

}  // namespace
}  // namespace ombrivote::classroom
