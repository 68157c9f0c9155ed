#include "link/api_usb_windows.h"

// <windows.h> before the headers that build on it.
#include <windows.h>

#include <setupapi.h>

extern "C" {
#include <hidsdi.h>

#include <hidpi.h>
}

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "link/system_error_words_windows.h"

namespace ombrivote::API_USB {

namespace {

// The records as a 64-bit program lays them out; the 32-bit values (28, 5)
// make SetupAPI fail the calls here.
#ifdef _WIN64
static_assert(sizeof(SP_DEVICE_INTERFACE_DATA) == 32);
static_assert(sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A) == 8);
#endif

// How long closing waits for a cancelled read to end.
constexpr DWORD CancelWaitMs = 1000;

// The path of one member of the set, or "" when it has none that fits.
std::string DevicePathOf(HDEVINFO set, SP_DEVICE_INTERFACE_DATA& interfaceData)
{
    DWORD needed = 0;
    SetupDiGetDeviceInterfaceDetailA(set, &interfaceData, nullptr, 0, &needed, nullptr);
    if (needed <= offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath))
        return {};

    // One byte more than asked for, all zero, so the path always ends in a
    // NUL inside the buffer.
    std::vector<std::uint8_t> buffer(std::size_t{needed} + 1, 0);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(buffer.data());
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    SetupDiGetDeviceInterfaceDetailA(set, &interfaceData, detail, needed, &needed, nullptr);
    return std::string(detail->DevicePath);
}

// The system's text of a Win32 error, in UTF-8, without its final full stop.
std::string SystemText(DWORD error)
{
    const std::string words = win32::SystemErrorWords(error);
    return words.empty() ? "system error" : words;
}

}  // namespace

// ---- the read kept pending on an overlapped handle ----

class WindowsHid::PendingRead {
public:
    explicit PendingRead(HANDLE file) : m_file(file)
    {
        // Manual reset: a wait on an auto-reset event of a read that has
        // already completed sleeps instead of returning.
        m_overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    }

    ~PendingRead() { CloseHandle(m_overlapped.hEvent); }

    PendingRead(const PendingRead&) = delete;
    PendingRead& operator=(const PendingRead&) = delete;

    // Hands over the report that the pending read brought, if it has
    // completed, and starts the next read. Never waits.
    std::size_t Take(std::uint8_t* data, std::size_t length)
    {
        if (!m_pending && !m_completed)
            Start(length);
        if (m_pending) {
            DWORD bytes = 0;
            if (GetOverlappedResult(m_file, &m_overlapped, &bytes, FALSE)) {
                m_pending = false;
                m_completed = true;
                m_bytes = bytes;
            } else {
                if (GetLastError() == ERROR_IO_INCOMPLETE)
                    return 0;
                // The read failed (the device is gone): the next take
                // starts another.
                m_pending = false;
                return 0;
            }
        }
        if (!m_completed)
            return 0;

        const std::size_t copied = std::min<std::size_t>(m_bytes, length);
        std::memcpy(data, m_buffer.data(), copied);
        std::fill(data + copied, data + length, 0);
        m_completed = false;
        Start(length);
        return length;
    }

    // Cancels the pending read and waits, for a bounded time, until it can
    // no longer write into the buffer or the record. False when it has not
    // ended by then.
    bool Cancel()
    {
        if (!m_pending)
            return true;
        CancelIoEx(m_file, &m_overlapped);
        if (WaitForSingleObject(m_overlapped.hEvent, CancelWaitMs) != WAIT_OBJECT_0)
            return false;
        m_pending = false;
        return true;
    }

private:
    // Starts a read of `length` bytes. One that completes at once holds its
    // report for the next take.
    void Start(std::size_t length)
    {
        if (!m_overlapped.hEvent)
            return;
        m_buffer.assign(length, 0);
        ResetEvent(m_overlapped.hEvent);
        const HANDLE event = m_overlapped.hEvent;
        m_overlapped = OVERLAPPED{};
        m_overlapped.hEvent = event;
        DWORD bytes = 0;
        if (ReadFile(m_file, m_buffer.data(), static_cast<DWORD>(length), &bytes, &m_overlapped)) {
            m_completed = true;
            m_bytes = bytes;
        } else if (GetLastError() == ERROR_IO_PENDING) {
            m_pending = true;
        }
    }

    const HANDLE m_file;
    OVERLAPPED m_overlapped{};
    std::vector<std::uint8_t> m_buffer;
    bool m_pending = false;    // a read is under way
    bool m_completed = false;  // a read has ended with a report not yet taken
    DWORD m_bytes = 0;
};

// ---- open files ----

struct WindowsHid::OpenFile {
    HANDLE file = INVALID_HANDLE_VALUE;
    OpenMode mode = OpenMode::Synchronous;
    std::unique_ptr<PendingRead> read;  // overlapped handles only
};

WindowsHid::WindowsHid() = default;

WindowsHid::~WindowsHid()
{
    while (!m_files.empty())
        CloseDevice(m_files.begin()->first);
}

WindowsHid::OpenFile* WindowsHid::Find(Handle handle)
{
    const auto it = m_files.find(handle);
    return it == m_files.end() ? nullptr : it->second.get();
}

std::vector<std::string> WindowsHid::EnumerateDevicePaths()
{
    GUID hidGuid{};
    HidD_GetHidGuid(&hidGuid);
    const HDEVINFO set = SetupDiGetClassDevsA(&hidGuid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);

    std::vector<std::string> paths;
    SP_DEVICE_INTERFACE_DATA interfaceData{};
    for (DWORD index = 0;; ++index) {
        interfaceData.cbSize = sizeof(SP_DEVICE_INTERFACE_DATA);
        if (!SetupDiEnumDeviceInterfaces(set, nullptr, &hidGuid, index, &interfaceData))
            break;
        std::string path = DevicePathOf(set, interfaceData);
        if (!path.empty())
            paths.push_back(std::move(path));
    }
    SetupDiDestroyDeviceInfoList(set);
    return paths;
}

Handle WindowsHid::OpenDevice(const std::string& path, OpenMode mode)
{
    const DWORD flags = mode == OpenMode::NonBlocking ? FILE_FLAG_OVERLAPPED : 0;
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        m_openErrors[path] = GetLastError();
        return InvalidHandle;
    }
    m_openErrors.erase(path);
    auto open = std::make_unique<OpenFile>();
    open->file = file;
    open->mode = mode;
    if (mode == OpenMode::NonBlocking)
        open->read = std::make_unique<PendingRead>(file);
    const auto handle = reinterpret_cast<Handle>(file);
    m_files.emplace(handle, std::move(open));
    return handle;
}

void WindowsHid::CloseDevice(Handle handle)
{
    const auto it = m_files.find(handle);
    if (it == m_files.end())
        return;
    OpenFile& open = *it->second;
    // A read that has not ended keeps its buffer, record and event: the
    // system may still write into them.
    if (open.read && !open.read->Cancel())
        open.read.release();
    CloseHandle(open.file);
    m_files.erase(it);
}

bool WindowsHid::GetAttributes(Handle handle, HIDD_ATTRIBUTES& attributes)
{
    OpenFile* open = Find(handle);
    if (!open)
        return false;
    ::HIDD_ATTRIBUTES record{};
    record.Size = sizeof record;
    if (!HidD_GetAttributes(open->file, &record))
        return false;
    attributes.VendorID = record.VendorID;
    attributes.ProductID = record.ProductID;
    attributes.VersionNumber = record.VersionNumber;
    return true;
}

bool WindowsHid::GetCaps(Handle handle, HIDP_CAPS& caps)
{
    OpenFile* open = Find(handle);
    if (!open)
        return false;
    PHIDP_PREPARSED_DATA preparsed = nullptr;
    if (!HidD_GetPreparsedData(open->file, &preparsed))
        return false;
    ::HIDP_CAPS record{};
    const NTSTATUS status = HidP_GetCaps(preparsed, &record);
    HidD_FreePreparsedData(preparsed);
    if (status != HIDP_STATUS_SUCCESS)
        return false;
    caps.InputReportByteLength = record.InputReportByteLength;
    caps.OutputReportByteLength = record.OutputReportByteLength;
    return true;
}

void WindowsHid::SetNumInputBuffers(Handle handle, int count)
{
    OpenFile* open = Find(handle);
    if (!open || count < 1)
        return;
    HidD_SetNumInputBuffers(open->file, static_cast<ULONG>(count));
}

void WindowsHid::WriteReport(Handle handle, const std::uint8_t* data, std::size_t length)
{
    OpenFile* open = Find(handle);
    if (!open || open->mode != OpenMode::Synchronous)
        return;
    DWORD written = 0;
    WriteFile(open->file, data, static_cast<DWORD>(length), &written, nullptr);
}

std::size_t WindowsHid::TakeReport(Handle handle, std::uint8_t* data, std::size_t length)
{
    OpenFile* open = Find(handle);
    if (!open || !open->read || length == 0)
        return 0;
    return open->read->Take(data, length);
}

bool WindowsHid::PathNames(const std::string& path, std::uint16_t vendorID, std::uint16_t productID)
{
    std::string lower(path);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    char ids[20];
    std::snprintf(ids, sizeof ids, "vid_%04x&pid_%04x", unsigned{vendorID}, unsigned{productID});
    return lower.find(ids) != std::string::npos;
}

UnopenedDevice WindowsHid::OpenFailure(const std::string& path, unsigned long error)
{
    if (error == ERROR_SHARING_VIOLATION)
        return {path, "another program is using it",
                "close the other program (another Ombrivote program, for example), then start this one again"};
    return {path, SystemText(error) + " (error " + std::to_string(error) + ")", ""};
}

std::optional<UnopenedDevice> WindowsHid::FindUnopenedDevice(std::uint16_t vendorID, std::uint16_t productID)
{
    for (const std::string& path : EnumerateDevicePaths()) {
        if (!PathNames(path, vendorID, productID))
            continue;
        const auto error = m_openErrors.find(path);
        if (error != m_openErrors.end())
            return OpenFailure(path, error->second);
    }
    return std::nullopt;
}

}  // namespace ombrivote::API_USB
