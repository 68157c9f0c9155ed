// API_USB: the one seam between the link and the operating system.
//
// The link (USB_Microchip) runs discovery and report exchange against this
// table of operations; each platform, and the simulated base, provides one
// backend. Every operation is called on the user-interface thread and must
// return promptly: none of them may wait for the device to send anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ombrivote::API_USB {

// An open channel to one HID device. Backends hand out non-negative values;
// InvalidHandle stands for a failed open and for "no device".
using Handle = std::intptr_t;
inline constexpr Handle InvalidHandle = -1;

// Identity of a HID device, as the attributes query fills it.
struct HIDD_ATTRIBUTES {
    std::uint32_t Size = 0;
    std::uint16_t VendorID = 0;
    std::uint16_t ProductID = 0;
    std::uint16_t VersionNumber = 0;
};

// Report lengths of a HID device, each counting the report ID byte (so a
// device with unnumbered 64-byte reports has 65 here).
struct HIDP_CAPS {
    std::uint16_t InputReportByteLength = 0;
    std::uint16_t OutputReportByteLength = 0;
};

// A device that is present but that the latest attempt could not open.
struct UnopenedDevice {
    std::string path;
    std::string reason;  // why the open failed, in words for the user ("permission denied")
    std::string remedy;  // what the user can do about it, lower case, or "" when there is nothing to say
};

enum class OpenMode {
    Synchronous,  // read-write; writes return once the platform took the report
    NonBlocking,  // read-write; takes return at once, with a report or nothing
};

class Backend {
public:
    virtual ~Backend() = default;

    // The device paths of the HID interfaces present now, in enumeration
    // order. Listing touches no device.
    virtual std::vector<std::string> EnumerateDevicePaths() = 0;

    // Opens a path for reading and writing. A failed open returns
    // InvalidHandle; nothing else is reported.
    virtual Handle OpenDevice(const std::string& path, OpenMode mode) = 0;

    // Closes a handle from OpenDevice. Closing InvalidHandle does nothing.
    virtual void CloseDevice(Handle handle) = 0;

    // Fills VendorID, ProductID and VersionNumber of the device behind the
    // handle. True while the device answers; false for a closed, invalid or
    // unplugged handle, in which case the record is left as it was.
    virtual bool GetAttributes(Handle handle, HIDD_ATTRIBUTES& attributes) = 0;

    // Fills both report lengths from the device's report descriptor.
    // False, and the record left as it was, when they cannot be read.
    virtual bool GetCaps(Handle handle, HIDP_CAPS& caps) = 0;

    // Asks the platform to keep up to `count` input reports queued for the
    // handle until they are taken.
    virtual void SetNumInputBuffers(Handle handle, int count) = 0;

    // Sends one output report; data[0] is the report ID. Returns once the
    // platform has taken it. Failures are not reported.
    virtual void WriteReport(Handle handle, const std::uint8_t* data, std::size_t length) = 0;

    // Takes the oldest queued input report without waiting. A whole report
    // is written to data[0..length-1], report ID at index 0, and `length` is
    // returned; a report shorter than `length` is padded with zero bytes.
    // With nothing queued (or a failed handle) nothing is written and 0 is
    // returned. A take that returns 0 takes nothing out of the queue.
    virtual std::size_t TakeReport(Handle handle, std::uint8_t* data, std::size_t length) = 0;

    // The first device, in enumeration order, that the platform lists with
    // these IDs (found without opening any device) and whose latest
    // OpenDevice failed, with the reason. Nothing when there is none, and
    // nothing from a backend that cannot tell: this default.
    virtual std::optional<UnopenedDevice> FindUnopenedDevice(std::uint16_t /*vendorID*/, std::uint16_t /*productID*/)
    {
        return std::nullopt;
    }
};

}  // namespace ombrivote::API_USB
