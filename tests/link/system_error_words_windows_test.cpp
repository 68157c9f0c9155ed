// The system's words for a Win32 error as the program's messages take them.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "link/system_error_words_windows.h"

namespace ombrivote::win32 {
namespace {

// The words stand in the middle of a message, with more text after them. Windows' own texts
// commonly end in a full stop and a line break, which would cut the sentence there.
TEST(SystemErrorWords, FitInsideASentence)
{
    for (const DWORD error : {DWORD{ERROR_ACCESS_DENIED}, DWORD{ERROR_FILE_NOT_FOUND}, DWORD{ERROR_DISK_FULL},
                              DWORD{ERROR_SHARING_VIOLATION}, DWORD{ERROR_GEN_FAILURE}}) {
        SCOPED_TRACE(error);
        const std::string words = SystemErrorWords(error);
        // Calling back() on an empty string is undefined, so the test must stop here.
        ASSERT_FALSE(words.empty());
        const char last = words.back();
        EXPECT_NE(last, '.') << words;
        EXPECT_NE(last, ' ') << words;
        EXPECT_EQ(words.find_first_of("\r\n"), std::string::npos) << words;
    }
}

TEST(SystemErrorWords, ANumberTheSystemHasNoTextForGivesNone)
{
    EXPECT_EQ(SystemErrorWords(0x2000FFFF), "");
}

}  // namespace
}  // namespace ombrivote::win32
