// The windows' texts in the teacher's language: the layouts' texts, which
// both toolkits build their controls with, and those the behaviour makes at
// run time ("18 of 30 answered"). The English text is the key and what is
// shown when there is no translation; the context is the window's layout
// name. Without a translation installed, the program's catalogue in the
// language chosen (program/catalogue.h) answers; the ID window's programs
// choose none, so its texts stay the base program's own.
//
// po/extract.py finds these calls and the layouts' texts for po/ombrivote.pot.
#pragma once

#include <string>
#include <string_view>

#include "program/catalogue.h"  // WithArguments

namespace ombrivote {

using TranslateFunction = std::string (*)(std::string_view context, std::string_view text);

// The translation every later Translate uses; nullptr: the catalogue.
void InstallTranslation(TranslateFunction translate);

// `text` (UTF-8) in the window `context`, translated.
std::string Translate(std::string_view context, std::string_view text);

}  // namespace ombrivote
