// The keys of the teacher's window of ombrivote-class, in one table: the
// window's behaviour dispatches from it, --help lists it, and a test holds
// the manual page and the User Guide to it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/framework/window_events.h"

namespace ombrivote {

// What a key of the teacher's window does (LessonWindowBehaviour).
enum class LessonKeyAction {
    OpenOrClose,    // open the question, close the open one, after a close open the next
    Next,           // the next question
    Revote,         // a new round of the closed question
    Chart,          // show or hide the chart
    Reveal,         // reveal the answer to the class, or hide it
    AnswerKey,      // toggle the pressed letter in the answer key
    CountingRule,   // each remote's last or first vote
    Registration,   // registration mode on or off
    NameRemotes,    // name the remotes not on the roster
    Projector,      // show or leave the projector view
    Leave,          // leave the projector view, then registration mode
    SoFar,          // the lesson so far
    Export,         // Export…
    MoreTime,       // 15 s more: to the countdown, or to the time limit before the open
    StopCountdown,  // stop the countdown, or take the time limit away before the open
    Strip,          // show or hide the lesson strip over the slides
};

struct LessonWindowKey {
    std::string_view letters;              // the letters that press it, in order ("N", "ABCDEF")
    std::optional<KeyPress::Named> named;  // the other key that presses it, if any
    LessonKeyAction action;
    std::string_view does;  // for --help: lower case, one short line
};

// Every key of the teacher's window, in the order the guides list them.
std::span<const LessonWindowKey> LessonWindowKeys();

// The key of the table that `press` is, or null. A letter is upper case.
const LessonWindowKey* FindLessonWindowKey(const KeyPress& press);

// The key's name as --help and the guides write it: "Space", "N or Right",
// "A to F".
std::string LessonWindowKeyName(const LessonWindowKey& key);

// The lines that --help gives the window's keys, each ending in LF.
std::string LessonWindowKeysHelp();

}  // namespace ombrivote
