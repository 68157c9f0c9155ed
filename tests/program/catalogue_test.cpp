#include "program/catalogue.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "protocol/lcd_text.h"

namespace ombrivote {
namespace {

TEST(CatalogueTest, TheLanguageOfALocaleName)
{
    struct Case {
        const char* locale;
        const char* language;
    };
    const Case cases[] = {
        {"fr_FR.UTF-8", "fr"}, {"de_DE@euro", "de"}, {"es", "es"},    {"pt-BR", "pt"}, {"NL_be", "nl"},
        {"C", "en"},           {"C.UTF-8", "en"},    {"POSIX", "en"}, {"", "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageOfLocale(c.locale), c.language) << c.locale;
}

TEST(CatalogueTest, EntriesAreOrderedAndEachLanguageShipsItsTexts)
{
    const auto entries = CatalogueEntries();
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const auto& a = entries[i - 1];
        const auto& b = entries[i];
        EXPECT_LT(std::tie(a.language, a.context, a.text), std::tie(b.language, b.context, b.text))
            << b.language << " " << b.context << " " << b.text;
    }
    const std::vector<std::string_view> languages = CatalogueLanguages();
    for (const char* shipped : {"de", "es", "fr", "it", "nl", "pt"})
        EXPECT_NE(std::find(languages.begin(), languages.end(), shipped), languages.end()) << shipped;
}

TEST(CatalogueTest, LooksUpByContextAndFallsBackToEnglish)
{
    ASSERT_TRUE(UseLanguage("fr"));
    const std::string question = LocalText("LessonWindow", "Question %1");
    EXPECT_EQ(std::string(Catalogued("fr", "LessonWindow", "Question %1").value_or("")), question);
    // The same English text in the ID window's context is not the teacher's.
    EXPECT_EQ(LocalText("Form2", "Vote"), "Vote");
    EXPECT_EQ(LocalText("LessonWindow", "a text nobody wrote"), "a text nobody wrote");
    EXPECT_NE(LocalText("LessonWindow", "Next (N)"), "Next (N)");

    // No catalogue: English, and the choice says so.
    EXPECT_FALSE(UseLanguage("xx"));
    EXPECT_EQ(ChosenLanguage(), "en");
    EXPECT_EQ(LocalText("LessonWindow", "Next (N)"), "Next (N)");
    EXPECT_TRUE(UseLanguage("en"));
}

// Every lesson text on the base's LCD, with a question's number or a count,
// fits a line of the LCD and has a character there for each of its own; a
// long "Question %1 ..." gives way to its short "Q %1 ..." in the engine, so
// the short forms must fit with three digits.
TEST(CatalogueTest, TheLcdTextsFitTheLcdInEveryLanguage)
{
    const std::set<std::string_view> shortForms = {"Q %1 open", "Q %1 closed", "%1 answer", "%1 answers"};
    int checked = 0;
    for (const CatalogueEntry& entry : CatalogueEntries()) {
        if (entry.context != "LessonLcd")
            continue;
        ++checked;
        const std::string number = shortForms.count(entry.text) ? "999" : "9";
        const std::string line = WithArguments(entry.translation, {number});
        EXPECT_LE(CharacterCount(line), LcdLineLength) << entry.language << ": " << line;
        EXPECT_TRUE(Windows1252Text(line).has_value()) << entry.language << ": " << line;
        EXPECT_NE(entry.translation.find("%1"), std::string_view::npos) << entry.language << ": " << line;
    }
    EXPECT_GE(checked, 6 * 6);
}

}  // namespace
}  // namespace ombrivote
