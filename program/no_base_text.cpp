/*
 * Picks the no-base message: a base that is present but cannot be opened takes precedence over the
 * general text.
 */
#include "program/no_base_text.h"

#include "link/usb_microchip.h"
#include "protocol/base_interface.h"

namespace ombrivote {

std::string NoUsableBaseText(BaseInterface& api, std::string_view program)
{
    if (const auto unopened = api.UnopenedBase())
        return std::string(program) + ": " + UnopenedBaseLine(*unopened) + "\n";
    return NoBaseText;
}

}  // namespace ombrivote
