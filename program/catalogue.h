// The programs' texts in the teacher's language: the translations of
// po/LANG.po compiled into the program (po/catalogue.py makes the table at
// build time). A text is looked up by its window's context and its English
// text; the English text is shown where a language has no translation.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ombrivote {

struct CatalogueEntry {
    std::string_view language;  // "fr"
    std::string_view context;   // the window's context, as Translate is given it
    std::string_view text;      // the English text
    std::string_view translation;
};

// Every entry, ordered by language, context and text (bytes).
std::span<const CatalogueEntry> CatalogueEntries();

// The languages with a catalogue, "fr", "de"..., without English.
std::vector<std::string_view> CatalogueLanguages();

// `text` of `context` in `language`, or nothing when it has no translation.
std::optional<std::string_view> Catalogued(std::string_view language, std::string_view context, std::string_view text);

// The language of a locale name: "fr_FR.UTF-8" and "fr-FR" give "fr",
// "de" gives "de"; "C", "POSIX" and an empty name give "en".
std::string LanguageOfLocale(std::string_view locale);

// The user's language as the system says it (Linux: the first of LC_ALL,
// LC_MESSAGES and LANG that is set; Windows: the user's UI language).
std::string SystemLanguage();

// From now on LocalText gives `language`'s texts ("en": English). Returns
// whether the program has a catalogue for it; without one, English.
bool UseLanguage(std::string_view language);
// The language UseLanguage chose last ("en" before it is called).
std::string ChosenLanguage();

// `text` of `context` in the chosen language, or `text` without a translation.
std::string LocalText(std::string_view context, std::string_view text);

// `pattern` with %1 .. %9 replaced by `arguments` in their order, wherever
// the (translated) pattern places them; "%%" is one "%".
std::string WithArguments(std::string_view pattern, std::initializer_list<std::string_view> arguments);

// The characters (not bytes) of the UTF-8 `text`.
std::size_t CharacterCount(std::string_view text);

}  // namespace ombrivote
