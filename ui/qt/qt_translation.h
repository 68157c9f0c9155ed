// Qt's own texts (the file dialogs', the message boxes' buttons) in the
// teacher's language, from Qt's translations installed with it (Debian's
// qt6-translations-l10n); the windows' own texts come from the program's
// catalogue (ui/translation.h).
#pragma once

#include <string_view>

namespace ombrivote {

// Loads Qt's translation of `language` ("fr") into the running application,
// once; without one installed Qt's texts stay English. Returns whether one
// was loaded.
bool LoadQtTranslation(std::string_view language);

}  // namespace ombrivote
