/*
 * Builds the message box for a failed search for the base, which Form2Behaviour::Form_Load shows
 * before it ends the program and WindowStart::Start returns with its NoBase outcome.
 */
#include "ui/id_window/no_base_message.h"

#include <cctype>
#include <string>

#include "program/base_texts.h"

namespace ombrivote {

MessageBoxText NoUsableBaseMessage(const std::optional<API_USB::UnopenedDevice>& unopened)
{
    if (!unopened)
        return {std::string(base_texts::NoBaseTitle),
                std::string(base_texts::NoBaseLine1) + "\r\n" + std::string(base_texts::NoBaseLine2),
                MessageIcon::Information};
    std::string advice(base_texts::NoBaseLine2);
    // The remedy becomes a sentence: "replug it" gives "Replug it." The cast is needed because
    // toupper is undefined for negative char values other than EOF.
    if (!unopened->remedy.empty()) {
        advice = unopened->remedy + ".";
        advice[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(advice[0])));
    }
    return {"Ombrivote receiver (base) cannot be opened",
            "The Ombrivote receiver (base) at " + unopened->path + " cannot be opened: " + unopened->reason + ". \r\n"
                + advice,
            MessageIcon::Information};
}

}  // namespace ombrivote
