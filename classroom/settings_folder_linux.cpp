// The user's settings folder on Linux, as the XDG base directories give it.
#include <cstdlib>

#include "classroom/class_settings.h"

namespace ombrivote::classroom {

std::filesystem::path UserSettingsFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // The XDG rules ignore a relative path.
    if (config && *config == '/')
        return std::filesystem::path(config) / "ombrivote";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::filesystem::path(home) / ".config" / "ombrivote";
    return {};
}

}  // namespace ombrivote::classroom
