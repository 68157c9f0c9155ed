#include "program/windows_device_names.h"

#include <algorithm>
#include <cctype>

namespace ombrivote {

std::string WindowsDeviceName(std::string_view path)
{
    if (path.starts_with("\\\\.\\") || path.starts_with("//./")) {
        path.remove_prefix(4);
        std::string device(path);
        std::transform(device.begin(), device.end(), device.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return device.empty() ? std::string("\\\\.\\") : device;
    }
    // "COM1:" names the port as well.
    if (path.ends_with(':'))
        path.remove_suffix(1);
    if (const std::size_t slash = path.find_last_of("/\\:"); slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    // The name before its first dot, without the spaces that end it.
    std::string_view stem = path.substr(0, path.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    std::string name(stem);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL" || name == "CONIN$" || name == "CONOUT$"
        || name == "CLOCK$")
        return name;
    // COM1 to COM9 and LPT1 to LPT9 (COM0 and LPT0 too, on Windows 11).
    if (name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) && name[3] >= '0' && name[3] <= '9')
        return name;
    return {};
}

std::string DeviceIsNoFile(std::string_view device)
{
    const std::string name(device);
    return name + " is the name of a device in Windows, not of a file, even with an extension such as " + name
           + ".csv: give another file name";
}

}  // namespace ombrivote
