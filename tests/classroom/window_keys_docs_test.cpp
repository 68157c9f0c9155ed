// The keys that the manual page and the User Guide list for the teacher's
// window are the window's own, in the table's order: a key added to the
// window or taken from it shows here until both guides say so.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "ui/lesson/lesson_window_keys.h"

namespace ombrivote {
namespace {

std::vector<std::string> TableKeys()
{
    std::vector<std::string> names;
    for (const LessonWindowKey& key : LessonWindowKeys())
        names.push_back(LessonWindowKeyName(key));
    return names;
}

// The tags (.TP, then .B KEY) of the man page's section on the keys.
std::vector<std::string> ManPageKeys(const std::string& page)
{
    std::istringstream lines(page);
    std::vector<std::string> keys;
    bool inSection = false;
    bool tag = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(".SS ")) {
            inSection = line == ".SS The teacher's window's keys";
            continue;
        }
        if (inSection && tag && line.starts_with(".B ")) {
            std::string key = line.substr(3);
            if (key.size() >= 2 && key.front() == '"' && key.back() == '"')
                key = key.substr(1, key.size() - 2);
            keys.push_back(key);
        }
        tag = inSection && line == ".TP";
    }
    return keys;
}

// The first cells of the User Guide's table that starts "| Key | What happens |".
std::vector<std::string> GuideKeys(const std::string& guide)
{
    std::istringstream lines(guide);
    std::vector<std::string> keys;
    bool inTable = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == "| Key | What happens |") {
            inTable = true;
            continue;
        }
        if (!inTable)
            continue;
        if (line.starts_with("|---"))
            continue;
        if (!line.starts_with("| "))
            break;
        keys.push_back(line.substr(2, line.find(" |", 2) - 2));
    }
    return keys;
}

TEST(WindowKeysDocs, TheManualPageListsEveryKeyOfTheWindow)
{
    const std::string page = testing::FileText(OMBRIVOTE_CLASS_MAN_PAGE);
    ASSERT_FALSE(page.empty()) << OMBRIVOTE_CLASS_MAN_PAGE;
    EXPECT_EQ(ManPageKeys(page), TableKeys());
}

TEST(WindowKeysDocs, TheUserGuideListsEveryKeyOfTheWindow)
{
    const std::string guide = testing::FileText(OMBRIVOTE_USER_GUIDE);
    ASSERT_FALSE(guide.empty()) << OMBRIVOTE_USER_GUIDE;
    EXPECT_EQ(GuideKeys(guide), TableKeys());
}

TEST(WindowKeysDocs, TheReadersFindAKeyLeftOut)
{
    // A man page and a guide each without U: what the checks above compare.
    const std::string page =
        ".SS The teacher's window's keys\n.TP\n.B Space\nOpens.\n.TP\n.B \"N or Right\"\nNext."
        "\n.SS run\n.TP\n.B close\n";
    EXPECT_EQ(ManPageKeys(page), (std::vector<std::string>{"Space", "N or Right"}));
    const std::string guide =
        "| Key | What happens |\n|---|---|\n| Space | Opens. |\n| G | Registers. |\n\nText\n"
        "| Key | Export |\n| R | Results. |\n";
    EXPECT_EQ(GuideKeys(guide), (std::vector<std::string>{"Space", "G"}));
}

}  // namespace
}  // namespace ombrivote
