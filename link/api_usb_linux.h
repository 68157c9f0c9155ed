// The Linux backend of API_USB: HID devices through hidraw nodes.
//
// Enumeration lists <sysfsClassRoot>/hidrawN in numeric order (hidraw2
// before hidraw10) and maps each to <deviceRoot>/hidrawN; it touches no
// device. Everything else goes through the node: attributes from
// HIDIOCGRAWINFO, report lengths from the report descriptor
// (HIDIOCGRDESCSIZE, HIDIOCGRDESC), reports by read and write. No libudev.
// The program always uses /sys/class/hidraw and /dev; tests pass the roots
// of a served fixture. A node is opened by its path and trusted: it need
// not be a character device.
//
// Report IDs: hidraw delivers the reports of a device that numbers none
// without a report ID byte, and a write always begins with one. Takes put
// the ID 0 in front of such reports, so every take returns a whole report
// with the report ID at index 0. Writes are passed on as given.
//
// The input queue: the kernel keeps at most 63 reports per open file and
// drops new ones when that ring is full, and the program can go for seconds
// without taking any (a shown vote, a message box). SetNumInputBuffers on a
// handle therefore starts a reader thread for it, which waits in poll() on
// the node and an eventfd and moves each report, as it arrives, into a
// queue of up to `count` reports guarded by a mutex; takes serve that queue
// in order of arrival. When the queue is full, new reports are dropped, as
// the kernel does. The reader ends for good when the node reports an error
// or hangs up (POLLERR, POLLHUP, ENODEV, EIO: the device is gone); what it
// had queued is still handed out. CloseDevice stops and joins it.
// Until SetNumInputBuffers is called, a take reads the node itself.
//
// A base whose node cannot be opened (no udev rule, a remote session) is
// still seen in sysfs: FindUnopenedDevice reads the HID_ID line of
// <sysfsClassRoot>/hidrawN/device/uevent (bus:vendor:product in hex) and
// names the node with the error of its latest failed open.
//
// All operations are called on one thread; only the readers run beside it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "link/api_usb.h"

namespace ombrivote::API_USB {

class LinuxHidraw final : public Backend {
public:
    explicit LinuxHidraw(std::string sysfsClassRoot = "/sys/class/hidraw", std::string deviceRoot = "/dev");
    ~LinuxHidraw() override;
    LinuxHidraw(const LinuxHidraw&) = delete;
    LinuxHidraw& operator=(const LinuxHidraw&) = delete;

    std::vector<std::string> EnumerateDevicePaths() override;
    // Synchronous: O_RDWR; NonBlocking: O_RDWR | O_NONBLOCK; both O_CLOEXEC.
    // The handle is the file descriptor.
    Handle OpenDevice(const std::string& path, OpenMode mode) override;
    void CloseDevice(Handle handle) override;
    // hidraw reports no version number; VersionNumber reads 0.
    bool GetAttributes(Handle handle, HIDD_ATTRIBUTES& attributes) override;
    bool GetCaps(Handle handle, HIDP_CAPS& caps) override;
    // Starts the handle's reader, or sets its queue size if it runs. A count
    // below 1 changes nothing.
    void SetNumInputBuffers(Handle handle, int count) override;
    void WriteReport(Handle handle, const std::uint8_t* data, std::size_t length) override;
    std::size_t TakeReport(Handle handle, std::uint8_t* data, std::size_t length) override;
    // Permission denied (EACCES, EPERM) reads as such, with the udev rule
    // to install; any other error as its system text.
    std::optional<UnopenedDevice> FindUnopenedDevice(std::uint16_t vendorID, std::uint16_t productID) override;

private:
    class InputReader;
    struct OpenNode;

    OpenNode* Find(Handle handle);
    // The hidrawN entries of the class folder, in numeric order.
    std::vector<std::string> ClassEntries() const;

    std::string m_sysfsClassRoot;
    std::string m_deviceRoot;
    std::map<Handle, std::unique_ptr<OpenNode>> m_nodes;
    // errno of the latest failed open of each path; a successful open
    // removes its path.
    std::map<std::string, int> m_openErrors;
};

}  // namespace ombrivote::API_USB
