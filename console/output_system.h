// The system calls behind the output file, one implementation per system
// (output_system_linux.cpp, output_system_windows.cpp). Paths are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ombrivote::console::output_system {

// What tells one file from another, whatever the path that names it.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct OpenedFile {
    int descriptor = -1;  // -1 when it could not be opened
    int error = 0;        // errno when it could not
    // A regular file: it can be read, measured and cut back. Anything else
    // (a pipe, a FIFO, a terminal, a device) is only written to.
    bool regular = false;
    FileIdentity identity;
};

// Opens `path` to append to, creating it if missing (only creating it, with
// `mustBeNew`); a regular file is opened for reading as well. Never
// truncates.
OpenedFile OpenToAppend(const std::string& path, bool mustBeNew);

// The device that `path` names by a name the system keeps for it (on
// Windows "NUL", "com1.csv": see program/windows_device_names.h), or empty; always empty on
// Linux, where a device is reached by its path under /dev.
std::string ReservedDeviceName(const std::string& path);

// The identity of the file at `path`, if there is one.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// The size of an open regular file, or -1.
std::int64_t SizeOf(int descriptor);
// One read of up to `size` bytes from `offset`: the count read (0 at the
// end), or -1 (errno set).
std::int64_t ReadOnce(int descriptor, std::int64_t offset, char* data, std::size_t size);
// One write of as much of `data` as the system takes: the count written,
// or -1 (errno set). An interrupted call is made again.
std::int64_t WriteOnce(int descriptor, const char* data, std::size_t size);
bool Truncate(int descriptor, std::int64_t size);
void Close(int descriptor);

// The system's text for an errno value.
std::string ErrorText(int error);

}  // namespace ombrivote::console::output_system
