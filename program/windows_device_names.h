// Names that Windows keeps for its devices: "NUL", "CON", "COM1" and the
// like open the device in any folder and with any extension ("nul.csv",
// "C:\Marks\com1.txt"), so a file of that name cannot be written. The
// outputs refuse them before writing (output_system::ReservedDeviceName);
// on Linux they are names like any other.
#pragma once

#include <string>
#include <string_view>

namespace ombrivote {

// The device that the Windows path `path` names, in capitals ("NUL",
// "COM1", "CONOUT$"), or empty when it names a file. Windows keeps these
// names for its devices in every folder: case, an extension and spaces
// before it do not matter ("nul.csv", "Com1 .txt"), nor a colon after it
// ("COM1:"). A path in the device namespace ("\\.\PhysicalDrive0") is a
// device as well. Plain text, so that it is tested on every system.
std::string WindowsDeviceName(std::string_view path);

// Why an output cannot go to `device`, for "cannot write 'NUL': ...".
std::string DeviceIsNoFile(std::string_view device);

}  // namespace ombrivote
