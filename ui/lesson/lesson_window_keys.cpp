/*
 * Holds the window's keys as one constant table and derives both key lookup and help text from it.
 * A press is matched against the rows in order and yields a pointer to the first that fits, while
 * the help walks the same rows and builds each name from its letters and named key. A changed row
 * therefore alters both together. The table lasts as long as the program, so the span and pointers
 * handed out stay valid.
 */
#include "ui/lesson/lesson_window_keys.h"

#include <algorithm>
#include <array>

namespace ombrivote {

namespace {

using Named = KeyPress::Named;
using enum LessonKeyAction;

// clang-format off
constexpr std::array Keys{
    LessonWindowKey{"",       Named::Space,  OpenOrClose,  "open the question, or close it; after a close, open the next"},
    LessonWindowKey{"N",      Named::Right,  Next,         "the next question (closing the open one)"},
    LessonWindowKey{"R",      std::nullopt,  Revote,       "re-vote: a new round of the closed question"},
    LessonWindowKey{"S",      std::nullopt,  Chart,        "show or hide the chart (hidden at each open, shown at close)"},
    LessonWindowKey{"V",      std::nullopt,  Reveal,       "reveal the right answer to the class once closed, or hide it"},
    LessonWindowKey{"ABCDEF", std::nullopt,  AnswerKey,    "mark a letter right or not, before the open or after the close"},
    LessonWindowKey{"L",      std::nullopt,  CountingRule, "count each remote's last vote, or its first"},
    LessonWindowKey{"G",      std::nullopt,  Registration, "registration: the remotes that vote take the roster's names"},
    LessonWindowKey{"U",      std::nullopt,  NameRemotes,  "name the remotes not on the roster from its names left free"},
    LessonWindowKey{"",       Named::F11,    Projector,    "show or leave the projector view"},
    LessonWindowKey{"",       Named::Escape, Leave,        "leave the projector view, then registration"},
    LessonWindowKey{"O",      std::nullopt,  SoFar,        "the lesson so far, in a window of its own"},
    LessonWindowKey{"X",      std::nullopt,  Export,       "export the results, the scores or the grades into a file"},
    LessonWindowKey{"P",      std::nullopt,  MoreTime,     "15 s more on the countdown; before the open, on the time limit"},
    LessonWindowKey{"H",      std::nullopt,  StopCountdown, "stop the countdown; before the open, take the time limit away"},
    LessonWindowKey{"W",      std::nullopt,  Strip,        "show or hide the lesson strip over the slides"},
};
// clang-format on

std::string_view NameOf(Named key)
{
    switch (key) {
    case Named::Space:
        return "Space";
    case Named::Right:
        return "Right";
    case Named::Escape:
        return "Esc";
    case Named::F11:
        return "F11";
    case Named::Letter:
        break;
    }
    // A letter has no fixed name here: its character is in the row's letters, which
    // LessonWindowKeyName writes out itself.
    return "";
}

}  // namespace

std::span<const LessonWindowKey> LessonWindowKeys()
{
    return Keys;
}

const LessonWindowKey* FindLessonWindowKey(const KeyPress& press)
{
    const auto found = std::find_if(Keys.begin(), Keys.end(), [&press](const LessonWindowKey& key) {
        // The search is case-sensitive and the table holds capitals, so a lower-case letter finds
        // no row. One row can serve several letters: 'C' matches "ABCDEF", and the caller reads
        // from the press which one it was.
        if (press.key == Named::Letter)
            return press.letter != '\0' && key.letters.find(press.letter) != std::string_view::npos;
        // An empty optional equals no key, so rows with letters alone are passed over here.
        return key.named == press.key;
    });
    return found == Keys.end() ? nullptr : &*found;
}

std::string LessonWindowKeyName(const LessonWindowKey& key)
{
    std::string name;
    // Three or more letters are written as a range from first to last, so they must be
    // consecutive: "ABCDEF" becomes "A to F", where "AB" would become "A or B".
    if (key.letters.size() > 2)
        name = std::string(1, key.letters.front()) + " to " + key.letters.back();
    else
        for (char letter : key.letters)
            name += (name.empty() ? "" : " or ") + std::string(1, letter);
    if (key.named)
        name += (name.empty() ? "" : " or ") + std::string(NameOf(*key.named));
    return name;
}

std::string LessonWindowKeysHelp()
{
    constexpr std::size_t Column = 15;  // where the texts start, as the options' do
    std::string help = "The teacher's window's keys (with no text box focused):\n";
    for (const LessonWindowKey& key : Keys) {
        std::string line = "  " + LessonWindowKeyName(key);
        // Pads to the column but keeps at least one space after a long name. "  N or Right" is 12
        // characters and grows to 15; a line of 15 would grow to 16.
        line.resize(std::max(Column, line.size() + 1), ' ');
        help += line + std::string(key.does) + '\n';
    }
    return help;
}

}  // namespace ombrivote
