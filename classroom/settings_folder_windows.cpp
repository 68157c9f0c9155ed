// The user's settings folder on Windows: in the roaming application data,
// which follows the user from one school computer to the next.
#include <cstdlib>

#include "classroom/class_settings.h"

namespace ombrivote::classroom {

std::filesystem::path UserSettingsFolder()
{
    const wchar_t* roaming = ::_wgetenv(L"APPDATA");
    if (roaming && *roaming)
        return std::filesystem::path(roaming) / L"Ombrivote";
    return {};
}

}  // namespace ombrivote::classroom
