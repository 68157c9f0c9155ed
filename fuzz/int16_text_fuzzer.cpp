// The test panel's frequency text: TextToInt16 against a reading of its own.
//
// Input: the text.
//
// Property: the result equals the reference's, which reads the text with
// other means: spaces (only U+0020) around it, one optional sign, decimal
// digits with at most one '.' and at least one digit; the fraction compared
// as a string with "5" once its trailing zeros are gone (below: down,
// equal: an exact half, to the even neighbour, above: up); the whole part's
// leading zeros dropped before its value is taken; nothing outside
// -32768..32767.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "fuzz/fuzz_check.h"
#include "program/int16_text.h"

namespace {

std::optional<std::int16_t> Reference(std::string text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') + 1 - first);

    bool negative = false;
    std::size_t at = 0;
    if (text[0] == '-' || text[0] == '+')
        negative = text[at++] == '-';
    const std::size_t wholeDigits = std::strspn(text.c_str() + at, "0123456789");
    std::string whole = text.substr(at, wholeDigits);
    at += wholeDigits;
    std::string fraction;
    if (at < text.size() && text[at] == '.') {
        ++at;
        const std::size_t fractionDigits = std::strspn(text.c_str() + at, "0123456789");
        fraction = text.substr(at, fractionDigits);
        at += fractionDigits;
    }
    // The whole text must have been read (a NUL inside stops strspn early).
    if (at != text.size() || (whole.empty() && fraction.empty()))
        return std::nullopt;

    whole.erase(0, whole.find_first_not_of('0') == std::string::npos ? whole.size() : whole.find_first_not_of('0'));
    if (whole.size() > 6)
        return std::nullopt;
    long long value = whole.empty() ? 0 : std::stoll(whole);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty()) {
        const int order = fraction.compare("5");
        if (order > 0 || (order == 0 && value % 2 == 1))
            ++value;
    }
    if (negative)
        value = -value;
    if (value < -32768 || value > 32767)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    FUZZ_CHECK(ombrivote::TextToInt16(text) == Reference(text));
    return 0;
}
