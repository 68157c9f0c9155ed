/*
 * Finds translations by binary search in a sorted table and fills arguments into the text found.
 * UseLanguage sets one language for the whole process, guarded by a mutex; LocalText copies it and
 * searches after the lock is released. A miss gives back the English text, which is itself part of
 * the lookup key.
 */
#include "program/catalogue.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <tuple>
#include <vector>

namespace ombrivote {

namespace {

std::mutex chosenMutex;
std::string chosen = "en";

// The tuple refers to the entry's members and must not outlive it; their order has to match the
// table's sorting.
auto Key(const CatalogueEntry& entry)
{
    return std::tie(entry.language, entry.context, entry.text);
}

}  // namespace

std::vector<std::string_view> CatalogueLanguages()
{
    std::vector<std::string_view> languages;
    // Equal languages are adjacent in the sorted table, so comparing with the last one drops
    // duplicates.
    for (const CatalogueEntry& entry : CatalogueEntries())
        if (languages.empty() || languages.back() != entry.language)
            languages.push_back(entry.language);
    return languages;
}

std::optional<std::string_view> Catalogued(std::string_view language, std::string_view context, std::string_view text)
{
    const std::span<const CatalogueEntry> entries = CatalogueEntries();
    const CatalogueEntry wanted{language, context, text, {}};
    const auto found =
        std::lower_bound(entries.begin(), entries.end(), wanted,
                         [](const CatalogueEntry& a, const CatalogueEntry& b) { return Key(a) < Key(b); });
    // lower_bound gives the first entry not below the wanted key, which may be another text's.
    if (found == entries.end() || Key(*found) != Key(wanted))
        return std::nullopt;
    return found->translation;
}

std::string LanguageOfLocale(std::string_view locale)
{
    std::string language;
    for (const char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c)))
            break;
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (language.empty() || language == "c" || language == "posix")
        return "en";
    return language;
}

bool UseLanguage(std::string_view language)
{
    const std::vector<std::string_view> known = CatalogueLanguages();
    const bool has = std::find(known.begin(), known.end(), language) != known.end();
    const std::lock_guard lock(chosenMutex);
    chosen = has ? std::string(language) : "en";
    // English succeeds without a catalogue; another unknown language also selects "en" but returns
    // false.
    return has || language == "en";
}

std::string ChosenLanguage()
{
    const std::lock_guard lock(chosenMutex);
    return chosen;
}

std::string LocalText(std::string_view context, std::string_view text)
{
    const std::string language = ChosenLanguage();
    if (language == "en")
        return std::string(text);
    return std::string(Catalogued(language, context, text).value_or(text));
}

std::string WithArguments(std::string_view pattern, std::initializer_list<std::string_view> arguments)
{
    const std::vector<std::string_view> values(arguments);
    std::string result;
    result.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size()) {
            const char next = pattern[i + 1];
            if (next == '%') {
                result += '%';
                ++i;
                continue;
            }
            if (next >= '1' && next <= '9') {
                const std::size_t index = static_cast<std::size_t>(next - '1');
                // With two arguments, "%3" stays as it stands. Inserted text is not scanned again,
                // so a "%1" inside an argument stays literal.
                if (index < values.size()) {
                    result += values[index];
                    ++i;
                    continue;
                }
            }
        }
        result += c;
    }
    return result;
}

std::size_t CharacterCount(std::string_view text)
{
    // Skips UTF-8 continuation bytes (10xxxxxx): "7ß" is 37 C3 9F, and 9F is not counted, giving
    // 2.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace ombrivote
