// Qt's translation for the texts the windows' behaviour makes at run time
// (ui/framework/translation.h).
#pragma once

namespace ombrivote {

// Makes Translate look texts up with QCoreApplication::translate.
void InstallQtTranslation();

}  // namespace ombrivote
