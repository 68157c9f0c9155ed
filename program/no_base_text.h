// What a console program prints on standard error when it finds no base it
// can use, and what ombrivote-class prints before its windows say it.
#pragma once

#include <string>
#include <string_view>

#include "program/base_texts.h"

namespace ombrivote {

class BaseInterface;

// The no-base message of the ID window, as printed on standard error.
inline const std::string NoBaseText =
    std::string(base_texts::NoBaseLine1) + "\n" + std::string(base_texts::NoBaseLine2) + "\n";

// What a console program prints when FindBase found no base it can use:
// the line that names a base that is plugged in but cannot be opened
// ("<program>: the base at ... cannot be opened: ..."), or else the no-base
// text.
std::string NoUsableBaseText(BaseInterface& api, std::string_view program);

}  // namespace ombrivote
