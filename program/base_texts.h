// The ID window's texts that the vote log shows as well: the LCD's idle
// prompt and closing text, and the no-base message.
#pragma once

#include <string_view>

namespace ombrivote::form2_texts {

inline constexpr std::string_view IdleLine1 = "Vote w/ Clicker";
inline constexpr std::string_view IdleLine2 = "to show ID";
inline constexpr std::string_view ClosingLine1 = "Ombrivote System";
inline constexpr std::string_view ClosingLine2 = "    USB Base    ";

// The no-base message: its title, and its two lines (the box puts CR LF
// between them).
inline constexpr std::string_view NoBaseTitle = "No Ombrivote receiver (base) found";
inline constexpr std::string_view NoBaseLine1 =
    "An Ombrivote receiver (base) must be connected to your computer through a USB port before continuing. ";
inline constexpr std::string_view NoBaseLine2 = "See the Getting Started Guide or User Guide for further instructions.";

}  // namespace ombrivote::form2_texts
