#include "link/api_usb_linux.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "link/hid_report_descriptor.h"

namespace ombrivote::API_USB {

namespace {

// The longest report hidraw hands out (HID_MAX_BUFFER_SIZE of the kernel).
constexpr std::size_t MaxReportBytes = 16384;

// The N of a class entry named hidrawN, or nothing for any other name.
std::optional<unsigned long> HidrawNumber(const std::string& name)
{
    constexpr std::string_view prefix = "hidraw";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    unsigned long number = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return number;
}

std::optional<std::vector<std::uint8_t>> ReadReportDescriptor(int fd)
{
    int size = 0;
    if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 || size < 0 || size > HID_MAX_DESCRIPTOR_SIZE)
        return std::nullopt;
    hidraw_report_descriptor descriptor{};
    descriptor.size = static_cast<__u32>(size);
    if (::ioctl(fd, HIDIOCGRDESC, &descriptor) < 0)
        return std::nullopt;
    return std::vector<std::uint8_t>(descriptor.value, descriptor.value + size);
}

// Whether the device behind fd sends report IDs. A device whose descriptor
// cannot be read is taken to number none, as the base does.
bool SendsReportIDs(int fd)
{
    const auto descriptor = ReadReportDescriptor(fd);
    if (!descriptor)
        return false;
    const auto lengths = ParseReportDescriptor(*descriptor);
    return lengths && lengths->NumberedReports;
}

// One read of the node: a whole report, or -1 with errno set.
ssize_t ReadOnce(int fd, std::uint8_t* buffer, std::size_t size)
{
    ssize_t n;
    do {
        n = ::read(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return n;
}

// Copies one report as the program sees it: report ID at index 0 (put in
// front when the device numbers no reports), cut or zero-padded to length.
void CopyReport(const std::uint8_t* report, std::size_t reportBytes, bool numbered, std::uint8_t* data,
                std::size_t length)
{
    std::size_t at = 0;
    if (!numbered && length > 0)
        data[at++] = 0;
    const std::size_t copied = std::min(reportBytes, length - at);
    std::memcpy(data + at, report, copied);
    std::fill(data + at + copied, data + length, 0);
}

// The vendor and product ID in the HID_ID line of a HID device's uevent
// ("HID_ID=0003:00001881:00000150"), or nothing.
std::optional<std::pair<std::uint16_t, std::uint16_t>> UeventIDs(const std::filesystem::path& uevent)
{
    std::ifstream file(uevent);
    constexpr std::string_view key = "HID_ID=";
    for (std::string line; std::getline(file, line);) {
        if (line.compare(0, key.size(), key) != 0)
            continue;
        unsigned bus = 0, vendor = 0, product = 0;
        char end = 0;
        if (std::sscanf(line.c_str() + key.size(), "%x:%x:%x%c", &bus, &vendor, &product, &end) != 3 || vendor > 0xFFFF
            || product > 0xFFFF)
            return std::nullopt;
        return std::pair{static_cast<std::uint16_t>(vendor), static_cast<std::uint16_t>(product)};
    }
    return std::nullopt;
}

UnopenedDevice OpenFailure(const std::string& path, int error)
{
    if (error == EACCES || error == EPERM)
        return {path, "permission denied",
                "install the udev rule 70-ombrivote-base.rules, see step 3 of the Getting Started Guide"};
    return {path, std::strerror(error), ""};
}

}  // namespace

// ---- the reader of one handle ----

class LinuxHidraw::InputReader {
public:
    InputReader(int fd, bool numbered, std::size_t capacity) : m_fd(fd), m_numbered(numbered), m_capacity(capacity)
    {
        m_wake = ::eventfd(0, EFD_CLOEXEC);
        if (m_wake >= 0)
            m_thread = std::thread(&InputReader::Run, this);
    }

    ~InputReader()
    {
        if (m_thread.joinable()) {
            const std::uint64_t one = 1;
            // An eventfd write of 8 bytes cannot fail short of overflow.
            [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
            m_thread.join();
        }
        if (m_wake >= 0)
            ::close(m_wake);
    }

    InputReader(const InputReader&) = delete;
    InputReader& operator=(const InputReader&) = delete;

    bool Running() const { return m_thread.joinable(); }

    void SetCapacity(std::size_t capacity)
    {
        std::lock_guard lock(m_mutex);
        m_capacity = capacity;
    }

    std::size_t Take(std::uint8_t* data, std::size_t length)
    {
        std::vector<std::uint8_t> report;
        {
            std::lock_guard lock(m_mutex);
            if (m_queue.empty())
                return 0;
            report = std::move(m_queue.front());
            m_queue.pop_front();
        }
        CopyReport(report.data(), report.size(), m_numbered, data, length);
        return length;
    }

private:
    void Run()
    {
        std::vector<std::uint8_t> buffer(MaxReportBytes);
        for (;;) {
            pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wake, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (fds[1].revents != 0)
                return;
            // An unplugged node still offers what it had queued (POLLIN
            // beside POLLHUP), so reading comes before giving up.
            if (fds[0].revents & POLLIN) {
                const ssize_t n = ReadOnce(m_fd, buffer.data(), buffer.size());
                if (n > 0) {
                    Keep(buffer.data(), static_cast<std::size_t>(n));
                    continue;
                }
                if (n < 0 && errno == EAGAIN)
                    continue;
                // ENODEV, EIO or an end of file: the device is gone.
                return;
            }
            if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))
                return;
        }
    }

    void Keep(const std::uint8_t* report, std::size_t bytes)
    {
        std::lock_guard lock(m_mutex);
        if (m_queue.size() >= m_capacity)
            return;  // full: the new report is dropped
        m_queue.emplace_back(report, report + bytes);
    }

    const int m_fd;
    const bool m_numbered;
    int m_wake = -1;
    std::mutex m_mutex;
    std::deque<std::vector<std::uint8_t>> m_queue;
    std::size_t m_capacity;
    std::thread m_thread;
};

// ---- open nodes ----

struct LinuxHidraw::OpenNode {
    int fd = -1;
    OpenMode mode = OpenMode::Synchronous;
    std::optional<bool> numbered;  // read from the descriptor when first needed
    std::unique_ptr<InputReader> reader;

    bool Numbered()
    {
        if (!numbered)
            numbered = SendsReportIDs(fd);
        return *numbered;
    }
};

LinuxHidraw::LinuxHidraw(std::string sysfsClassRoot, std::string deviceRoot)
    : m_sysfsClassRoot(std::move(sysfsClassRoot)), m_deviceRoot(std::move(deviceRoot))
{
}

LinuxHidraw::~LinuxHidraw()
{
    while (!m_nodes.empty())
        CloseDevice(m_nodes.begin()->first);
}

LinuxHidraw::OpenNode* LinuxHidraw::Find(Handle handle)
{
    const auto it = m_nodes.find(handle);
    return it == m_nodes.end() ? nullptr : it->second.get();
}

std::vector<std::string> LinuxHidraw::ClassEntries() const
{
    std::vector<std::pair<unsigned long, std::string>> members;
    std::error_code error;
    for (std::filesystem::directory_iterator it(m_sysfsClassRoot, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (const auto number = HidrawNumber(name))
            members.emplace_back(*number, name);
    }
    std::sort(members.begin(), members.end());

    std::vector<std::string> names;
    names.reserve(members.size());
    for (auto& member : members)
        names.push_back(std::move(member.second));
    return names;
}

std::vector<std::string> LinuxHidraw::EnumerateDevicePaths()
{
    std::vector<std::string> paths;
    for (const std::string& name : ClassEntries())
        paths.push_back(m_deviceRoot + "/" + name);
    return paths;
}

Handle LinuxHidraw::OpenDevice(const std::string& path, OpenMode mode)
{
    int flags = O_RDWR | O_CLOEXEC;
    if (mode == OpenMode::NonBlocking)
        flags |= O_NONBLOCK;
    int fd;
    do {
        fd = ::open(path.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        m_openErrors[path] = errno;
        return InvalidHandle;
    }
    m_openErrors.erase(path);
    auto node = std::make_unique<OpenNode>();
    node->fd = fd;
    node->mode = mode;
    m_nodes.emplace(fd, std::move(node));
    return fd;
}

void LinuxHidraw::CloseDevice(Handle handle)
{
    const auto it = m_nodes.find(handle);
    if (it == m_nodes.end())
        return;
    // The reader is joined before its descriptor goes away.
    it->second->reader.reset();
    ::close(it->second->fd);
    m_nodes.erase(it);
}

bool LinuxHidraw::GetAttributes(Handle handle, HIDD_ATTRIBUTES& attributes)
{
    OpenNode* node = Find(handle);
    if (!node)
        return false;
    hidraw_devinfo info{};
    if (::ioctl(node->fd, HIDIOCGRAWINFO, &info) < 0)
        return false;
    attributes.VendorID = static_cast<std::uint16_t>(info.vendor);
    attributes.ProductID = static_cast<std::uint16_t>(info.product);
    attributes.VersionNumber = 0;
    return true;
}

bool LinuxHidraw::GetCaps(Handle handle, HIDP_CAPS& caps)
{
    OpenNode* node = Find(handle);
    if (!node)
        return false;
    const auto descriptor = ReadReportDescriptor(node->fd);
    if (!descriptor)
        return false;
    const auto lengths = ParseReportDescriptor(*descriptor);
    if (!lengths)
        return false;
    node->numbered = lengths->NumberedReports;
    caps.InputReportByteLength = lengths->InputReportByteLength;
    caps.OutputReportByteLength = lengths->OutputReportByteLength;
    return true;
}

void LinuxHidraw::SetNumInputBuffers(Handle handle, int count)
{
    OpenNode* node = Find(handle);
    if (!node || count < 1)
        return;
    const auto capacity = static_cast<std::size_t>(count);
    if (node->reader) {
        node->reader->SetCapacity(capacity);
        return;
    }
    auto reader = std::make_unique<InputReader>(node->fd, node->Numbered(), capacity);
    // Without an eventfd there is no way to stop a reader; the handle then
    // keeps the kernel's ring alone.
    if (reader->Running())
        node->reader = std::move(reader);
}

void LinuxHidraw::WriteReport(Handle handle, const std::uint8_t* data, std::size_t length)
{
    OpenNode* node = Find(handle);
    if (!node)
        return;
    // hidraw takes one report per write, report ID first.
    ssize_t n;
    do {
        n = ::write(node->fd, data, length);
    } while (n < 0 && errno == EINTR);
}

std::size_t LinuxHidraw::TakeReport(Handle handle, std::uint8_t* data, std::size_t length)
{
    OpenNode* node = Find(handle);
    if (!node || length == 0)
        return 0;
    if (node->reader)
        return node->reader->Take(data, length);

    // No reader: take from the node itself, without waiting. A synchronous
    // handle would block in read, so it is asked first whether a report is
    // there.
    if (node->mode == OpenMode::Synchronous) {
        pollfd fd{node->fd, POLLIN, 0};
        if (::poll(&fd, 1, 0) != 1 || !(fd.revents & POLLIN))
            return 0;
    }
    std::vector<std::uint8_t> buffer(MaxReportBytes);
    const ssize_t n = ReadOnce(node->fd, buffer.data(), buffer.size());
    if (n <= 0)
        return 0;
    CopyReport(buffer.data(), static_cast<std::size_t>(n), node->Numbered(), data, length);
    return length;
}

std::optional<UnopenedDevice> LinuxHidraw::FindUnopenedDevice(std::uint16_t vendorID, std::uint16_t productID)
{
    for (const std::string& name : ClassEntries()) {
        const auto ids = UeventIDs(std::filesystem::path(m_sysfsClassRoot) / name / "device" / "uevent");
        if (!ids || ids->first != vendorID || ids->second != productID)
            continue;
        const std::string path = m_deviceRoot + "/" + name;
        const auto error = m_openErrors.find(path);
        if (error != m_openErrors.end())
            return OpenFailure(path, error->second);
    }
    return std::nullopt;
}

}  // namespace ombrivote::API_USB
