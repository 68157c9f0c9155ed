/*
 * Runs a table of texts through TextToInt16: a plain decimal number gives its rounded value,
 * anything else gives no value.
 */
#include <gtest/gtest.h>

#include "program/int16_text.h"

namespace ombrivote {
namespace {

// The range applies to the rounded number: -32768.5 goes to the even -32768 and fits, while
// 32767.5 goes to 32768 and does not.
TEST(TextToInt16, ReadsDecimalNumbersRoundingHalvesToEven)
{
    struct Case {
        const char* text;
        std::optional<std::int16_t> value;
    };
    // The text with twenty decimals lies just above the half and must give 3; as a double it would
    // be exactly 2.5 and round to 2. Spaces around a number are accepted, a tab is not.
    const Case cases[] = {
        {"0", 0},
        {"3", 3},
        {"  7  ", 7},
        {"+2", 2},
        {"-1", -1},
        {"007", 7},
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"-3.5", -4},
        {"2.4999", 2},
        {"2.5001", 3},
        {"2.50000000000000000001", 3},
        {"0.5", 0},
        {"1.5", 2},
        {".5", 0},
        {".6", 1},
        {"4.", 4},
        {"32767", 32767},
        {"-32768", -32768},
        {"-32768.5", -32768},
        {"32767.4", 32767},
        {"32767.5", std::nullopt},
        {"32768", std::nullopt},
        {"-32769", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"abc", std::nullopt},
        {"3x", std::nullopt},
        {"1 2", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e2", std::nullopt},
        {"&H10", std::nullopt},
        {"1,5", std::nullopt},
        {"\t3", std::nullopt},
        {"--3", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(TextToInt16(c.text), c.value);
    }
}

}  // namespace
}  // namespace ombrivote
