/*
 * Holds the table of the strip's default keys and turns keys into text and back. DefaultStripKeys
 * and StripKeysHelp read the same table, so the help lists the keys that callers get.
 */
#include "ui/lesson/lesson_strip_keys.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace ombrivote {

namespace {

using enum StripAction;

// clang-format off
constexpr std::array Keys{
    StripKey{OpenOrClose, {true, true, false, ' '}, "open the question, or close it (as Space)"},
    StripKey{Next,        {true, true, false, 'N'}, "the next question (as N)"},
    StripKey{Results,     {true, true, false, 'S'}, "show or hide the results (as S)"},
    StripKey{ChartOver,   {true, true, false, 'C'}, "the chart over the slides, until the next key"},
};
// clang-format on

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // The character goes through unsigned char because tolower is undefined for negative values
    // other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

std::span<const StripKey> DefaultStripKeys()
{
    return Keys;
}

std::string DesktopKeyName(const DesktopKey& key)
{
    std::string name;
    if (key.ctrl)
        name += "Ctrl+";
    if (key.alt)
        name += "Alt+";
    if (key.shift)
        name += "Shift+";
    return name + (key.key == ' ' ? std::string("Space") : std::string(1, key.key));
}

// Takes one part at a time: each part before the last must be a modifier, in any order, and the
// last must be the key. Case does not matter: "alt+ctrl+n" gives Ctrl, Alt and 'N'.
std::optional<DesktopKey> ParseDesktopKey(std::string_view text)
{
    DesktopKey key;
    while (!text.empty()) {
        // The search starts at the second character, so no part is empty: "Ctrl++N" ends in the
        // part "+n", which is refused.
        const std::size_t plus = text.find('+', 1);
        const std::string part = Lower(text.substr(0, plus));
        const bool last = plus == std::string_view::npos;
        text = last ? std::string_view() : text.substr(plus + 1);
        if (!last) {
            bool* modifier = part == "ctrl"    ? &key.ctrl
                             : part == "alt"   ? &key.alt
                             : part == "shift" ? &key.shift
                                               : nullptr;
            // A modifier given twice is refused like an unknown one.
            if (!modifier || *modifier)
                return std::nullopt;
            *modifier = true;
            continue;
        }
        if (part == "space")
            key.key = ' ';
        else if (part.size() == 1 && std::isalnum(static_cast<unsigned char>(part[0])))
            key.key = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
        else
            return std::nullopt;
    }
    // Also catches empty text and text ending in a plus, such as "Ctrl+Alt+", where the loop ends
    // without a key.
    if (key.key == 0 || !(key.ctrl || key.alt))
        return std::nullopt;
    return key;
}

std::string StripKeysHelp()
{
    // "Ctrl+Alt+Space" with its indent is 16 characters, so 17 leaves one space; a longer name
    // still gets one from line.size() + 1.
    constexpr std::size_t Column = 17;
    std::string help = "The lesson strip's keys (W), anywhere on the desktop (not under Wayland):\n";
    for (const StripKey& key : Keys) {
        std::string line = "  " + DesktopKeyName(key.key);
        line.resize(std::max(Column, line.size() + 1), ' ');
        help += line + std::string(key.does) + '\n';
    }
    return help;
}

}  // namespace ombrivote
