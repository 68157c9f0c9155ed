/*
 * Checks how the numbered places of a pattern are filled with arguments, and how a text is looked
 * up by its context through an installed function. That function is shared by the whole process,
 * so the lookup test removes it before it starts and again at its end, to keep it out of other
 * tests.
 */
#include "ui/framework/translation.h"

#include <string>

#include <gtest/gtest.h>

namespace ombrivote {
namespace {

TEST(WithArgumentsTest, PlacesEachArgumentWhereThePatternSays)
{
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"%1 of %2 answered", "18 of 30 answered"},
        {"%2 Antworten von %1", "30 Antworten von 18"},  // a translation may reorder
        {"%1%% correct", "18% correct"},
        {"%1 and %1", "18 and 18"},
        {"%3 stays", "%3 stays"},  // no third argument: left as written
        {"ends in %", "ends in %"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithArguments(c.pattern, {"18", "30"}), c.expected) << c.pattern;
}

TEST(TranslateTest, UsesTheInstalledTranslationAndEnglishWithoutOne)
{
    InstallTranslation(nullptr);
    EXPECT_EQ(Translate("LessonWindow", "Question %1"), "Question %1");

    InstallTranslation([](std::string_view context, std::string_view text) {
        return context == "LessonWindow" && text == "Question %1" ? std::string("Frage %1") : std::string(text);
    });
    EXPECT_EQ(Translate("LessonWindow", "Question %1"), "Frage %1");
    // The same text in another context is a different entry, so it stays English.
    EXPECT_EQ(Translate("Form2", "Question %1"), "Question %1");
    InstallTranslation(nullptr);
}

}  // namespace
}  // namespace ombrivote
