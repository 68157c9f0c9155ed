// What the programs show about the base, the same in the ID window and the
// vote log: the LCD's idle prompt, vote echo and closing text, the pause
// before each LCD line, and the no-base message.
#pragma once

#include <string>
#include <string_view>

namespace ombrivote::base_texts {

inline constexpr std::string_view IdleLine1 = "Vote w/ Clicker";
inline constexpr std::string_view IdleLine2 = "to show ID";
inline constexpr std::string_view ClosingLine1 = "Ombrivote System";
inline constexpr std::string_view ClosingLine2 = "    USB Base    ";

// The echo of a vote: its answer letter on line 1, its ID code on line 2.
inline std::string VoteEchoLine1(std::string_view answerLetter)
{
    return "Vote = " + std::string(answerLetter);
}
inline std::string VoteEchoLine2(std::string_view idCode)
{
    return "ID = " + std::string(idCode);
}

// The pause before each LCD line that the programs write (the ID window's
// release writes its first closing line without it).
inline constexpr double LcdLinePauseMs = 100;

// The no-base message: its title, and its two lines (the box puts CR LF
// between them).
inline constexpr std::string_view NoBaseTitle = "No Ombrivote receiver (base) found";
inline constexpr std::string_view NoBaseLine1 =
    "An Ombrivote receiver (base) must be connected to your computer through a USB port before continuing. ";
inline constexpr std::string_view NoBaseLine2 = "See the Getting Started Guide or User Guide for further instructions.";

}  // namespace ombrivote::base_texts
