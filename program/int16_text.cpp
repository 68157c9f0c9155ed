/*
 * Reads text as a signed 16-bit number by trimming spaces, taking off the sign, splitting at the
 * first point and checking the digits. The magnitude is built and rounded without its sign, which
 * returns just before the range test. Input that fails a test gives no value.
 */
#include "program/int16_text.h"

#include <limits>

namespace ombrivote {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<std::int16_t> TextToInt16(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);

    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // One side of the point may be empty: "5." and ".5" pass, but "." or a lone sign does not.
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    for (const std::string_view part : {whole, fraction}) {
        for (const char c : part) {
            if (!IsDigit(c))
                return std::nullopt;
        }
    }

    // Magnitude of the whole part, stopping as soon as it cannot fit.
    constexpr std::int32_t Limit = -std::int32_t{std::numeric_limits<std::int16_t>::min()};
    std::int32_t magnitude = 0;
    for (const char c : whole) {
        magnitude = magnitude * 10 + (c - '0');
        // Stopping here keeps a long run of digits from overflowing 32 bits; 32769 still passes
        // and fails the range test below.
        if (magnitude > Limit + 1)
            return std::nullopt;
    }

    // Round: above half up, below half down, an exact half to even.
    if (!fraction.empty()) {
        const int firstDigit = fraction.front() - '0';
        const bool restIsZero = fraction.find_first_not_of('0', 1) == std::string_view::npos;
        if (firstDigit > 5 || (firstDigit == 5 && (!restIsZero || magnitude % 2 == 1)))
            ++magnitude;
    }

    // -32768.5 stays at the even 32768 and fits, while 32767.5 rounds up to 32768 and is refused.
    const std::int32_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

}  // namespace ombrivote
