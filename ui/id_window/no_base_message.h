// The message a window shows when no base it can use was found: the
// no-base message, or, for a base that is plugged in but cannot be opened,
// where it is, why, and what to do (or where to read about it).
#pragma once

#include <optional>

#include "link/api_usb.h"
#include "ui/framework/desktop.h"

namespace ombrivote {

// `unopened`: BaseInterface::UnopenedBase() after the failed FindBase.
MessageBoxText NoUsableBaseMessage(const std::optional<API_USB::UnopenedDevice>& unopened);

}  // namespace ombrivote
