/*
 * Takes the first non-empty locale variable, LC_ALL before LC_MESSAGES before LANG, or else
 * English.
 */
#include <cstdlib>

#include "program/catalogue.h"

namespace ombrivote {

std::string SystemLanguage()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return LanguageOfLocale(value);
    return "en";
}

}  // namespace ombrivote
