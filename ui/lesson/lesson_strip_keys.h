// The lesson strip's keys, which work anywhere on the desktop while a
// slideshow has the keyboard: each a letter or Space with Ctrl, Alt or
// Shift held. The defaults hold Ctrl and Alt together, which the
// slideshows' own keys (letters, arrows, F5) do not; other keys are read
// from text such as "Ctrl+Alt+N" (ParseDesktopKey). Apart and without a dependency, so that
// ombrivote-class's --help lists them as well.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ombrivote {

// What a key of the lesson strip does.
enum class StripAction {
    OpenOrClose,  // as Space in the teacher's window
    Next,         // as N
    Results,      // as S
    ChartOver,    // the chart over the slides until the next key
};

// A key held with modifiers: `key` is 'A'..'Z', '0'..'9' or ' ' (Space).
struct DesktopKey {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    char key = 0;

    bool operator==(const DesktopKey&) const = default;
};

struct StripKey {
    StripAction action;
    DesktopKey key;
    std::string_view does;  // for --help: lower case, one short line
};

// The strip's keys by default, in the order the guides list them.
std::span<const StripKey> DefaultStripKeys();

// "Ctrl+Alt+Space", as --help, the guides and the strip's tooltips write it.
std::string DesktopKeyName(const DesktopKey& key);

// "Ctrl+Alt+N", "ctrl+shift+f9"-like text back to a key; none for a key
// without Ctrl or Alt (a plain letter would be taken from every program) or
// one that is not a letter, digit or Space.
std::optional<DesktopKey> ParseDesktopKey(std::string_view text);

// The lines that --help gives the strip's keys, each ending in LF.
std::string StripKeysHelp();

}  // namespace ombrivote
