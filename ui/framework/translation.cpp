/*
 * Translates through one function pointer shared by the whole program, falling back to LocalText
 * while it is null.
 */
#include "ui/framework/translation.h"

#include <atomic>
#include "program/catalogue.h"

namespace ombrivote {

namespace {

std::atomic<TranslateFunction> installed{nullptr};

}  // namespace

void InstallTranslation(TranslateFunction translate)
{
    installed.store(translate);
}

std::string Translate(std::string_view context, std::string_view text)
{
    // Loaded once, so that the test and the call use the same pointer.
    const TranslateFunction translate = installed.load();
    return translate ? translate(context, text) : LocalText(context, text);
}

}  // namespace ombrivote
