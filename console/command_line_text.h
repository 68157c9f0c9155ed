// What the programs' tables of options share: --help's wrapped paragraphs
// and the manual page's roff for an option.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ombrivote::console {

// `text` broken at spaces into lines of at most `width` characters, the
// first after `first` (padded to `column`) and the others indented to the
// same column; ends in LF.
std::string WrappedHelp(std::string_view first, std::string_view text, std::size_t column, std::size_t width);

// `text` with each '-' written as roff's minus sign.
std::string RoffDashes(std::string_view text);

// An option's entry in the manual page's OPTIONS section: ".TP" and its
// tag line, each ending in LF.
std::string ManualTag(std::string_view name, std::string_view alias, std::string_view argument);

// An option in the manual page's synopsis, "[--name ARGUMENT]", ending in LF.
std::string ManualSynopsisItem(std::string_view name, std::string_view argument);

}  // namespace ombrivote::console
