// The Windows backend of API_USB: HID devices through SetupAPI and hid.dll.
//
// Enumeration lists the present HID interfaces (HidD_GetHidGuid,
// SetupDiGetClassDevsA with DIGCF_PRESENT | DIGCF_DEVICEINTERFACE, then
// SetupDiEnumDeviceInterfaces by member index until it returns 0), reads
// each member's path with the two calls of SetupDiGetDeviceInterfaceDetailA
// and frees the set; it opens no device. A member whose detail size cannot
// hold the record's header, or whose path is empty, is left out.
//
// Record sizes: cbSize of SP_DEVICE_INTERFACE_DATA and of
// SP_DEVICE_INTERFACE_DETAIL_DATA_A is the size of the record as this build
// lays it out (sizeof): 28 and 5 in a 32-bit program, 32 and 8 in a 64-bit
// one. SetupAPI refuses any other value.
//
// Opening is CreateFileA for reading and writing, shared both ways:
// synchronous for OpenMode::Synchronous, FILE_FLAG_OVERLAPPED for
// OpenMode::NonBlocking. Attributes come from HidD_GetAttributes, report
// lengths from the preparsed data (HidD_GetPreparsedData, HidP_GetCaps,
// HidD_FreePreparsedData), the queue size from HidD_SetNumInputBuffers.
// A write is one WriteFile on a synchronous handle; an overlapped handle
// writes nothing.
//
// A failed open keeps its Win32 error for the path (a successful open
// clears it), as the Linux backend keeps errno: FindUnopenedDevice names
// the first listed path whose vendor and product IDs, as the path spells
// them ("vid_1881&pid_0150"), match and whose latest open failed.
//
// Takes: each overlapped handle keeps one ReadFile pending, into a buffer
// and an OVERLAPPED record (with a manual-reset event) that live as long as
// the handle. A take asks, without waiting, whether that read has completed
// (GetOverlappedResult, no wait); if so it hands that report over and
// starts the next read, otherwise it returns 0 and the read stays pending.
// Nothing is cancelled between takes, so a report that completes the read
// at any moment is kept for the next take: reports keep their order, a take
// never waits and none is lost. A failed read (the device gone) is started
// again by the next take. A synchronous handle cannot be read without
// waiting; a take on one returns 0.
//
// Closing cancels the pending read (CancelIoEx on its own record), waits a
// bounded time for the cancellation to take effect, and only then frees the
// buffer and record; a read that still has not ended keeps them allocated
// rather than have the system write into freed memory.
//
// All operations are called on one thread.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "link/api_usb.h"

namespace ombrivote::API_USB {

class WindowsHid final : public Backend {
public:
    WindowsHid();
    ~WindowsHid() override;
    WindowsHid(const WindowsHid&) = delete;
    WindowsHid& operator=(const WindowsHid&) = delete;

    std::vector<std::string> EnumerateDevicePaths() override;
    // The handle is the Windows file handle.
    Handle OpenDevice(const std::string& path, OpenMode mode) override;
    void CloseDevice(Handle handle) override;
    bool GetAttributes(Handle handle, HIDD_ATTRIBUTES& attributes) override;
    bool GetCaps(Handle handle, HIDP_CAPS& caps) override;
    void SetNumInputBuffers(Handle handle, int count) override;
    void WriteReport(Handle handle, const std::uint8_t* data, std::size_t length) override;
    std::size_t TakeReport(Handle handle, std::uint8_t* data, std::size_t length) override;
    std::optional<UnopenedDevice> FindUnopenedDevice(std::uint16_t vendorID, std::uint16_t productID) override;

    // Whether an interface path names these IDs ("vid_1881&pid_0150", in
    // any case).
    static bool PathNames(const std::string& path, std::uint16_t vendorID, std::uint16_t productID);
    // What FindUnopenedDevice says of a path whose open failed with a Win32
    // error: a sharing violation (another program holds the device) as
    // such, with what to do; any other error as the system's text and its
    // number.
    static UnopenedDevice OpenFailure(const std::string& path, unsigned long error);

private:
    class PendingRead;
    struct OpenFile;

    OpenFile* Find(Handle handle);

    std::map<Handle, std::unique_ptr<OpenFile>> m_files;
    // The Win32 error of the latest failed open of each path; a successful
    // open removes its path.
    std::map<std::string, unsigned long> m_openErrors;
};

}  // namespace ombrivote::API_USB
