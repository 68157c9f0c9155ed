// Texts the windows' behaviour makes at run time ("18 of 30 answered"),
// looked up in the toolkit's translation as the layouts' texts are. The
// English text is the key and what is shown when there is no translation;
// the context is the window's layout name. A Qt program installs Qt's
// translation (ui/qt/qt_translation.h); Win32 ships English only.
//
// lupdate does not find these calls (their context is the layout's name,
// not a literal): a translation lists them in its .ts file by that context
// and the English text.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace ombrivote {

using TranslateFunction = std::string (*)(std::string_view context, std::string_view text);

// The translation every later Translate uses; nullptr: English as written.
void InstallTranslation(TranslateFunction translate);

// `text` (UTF-8) in the window `context`, translated.
std::string Translate(std::string_view context, std::string_view text);

// `pattern` with %1 .. %9 replaced by `arguments` in their order, wherever
// the (translated) pattern places them; "%%" is one "%".
std::string WithArguments(std::string_view pattern, std::initializer_list<std::string_view> arguments);

}  // namespace ombrivote
