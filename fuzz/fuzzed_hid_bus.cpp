/*
 * Plays a HID bus in memory, with devices whose descriptors and answers the fuzz target sets.
 * Opening a path gives a handle, which later calls look up to find the device. Reports wait in
 * batches: a write moves the next batch into one queue that all handles share, and a take removes
 * one entry from its front. A length over the link's limits, or a write on an unknown handle,
 * stops the run.
 */
#include "fuzz/fuzzed_hid_bus.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "fuzz/fuzz_check.h"
#include "link/hid_report_descriptor.h"
#include "link/report_buffer.h"

namespace ombrivote::fuzz {

std::size_t FuzzedHidBus::AddDevice(Device device)
{
    m_devices.push_back(std::move(device));
    return m_devices.size() - 1;
}

// Null for a handle that was not opened or is closed already.
const FuzzedHidBus::Device* FuzzedHidBus::DeviceOf(API_USB::Handle handle) const
{
    const auto it = m_handles.find(handle);
    return it == m_handles.end() ? nullptr : &m_devices[it->second];
}

std::vector<std::string> FuzzedHidBus::EnumerateDevicePaths()
{
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < m_devices.size(); ++i)
        paths.push_back(PathOf(i));
    return paths;
}

API_USB::Handle FuzzedHidBus::OpenDevice(const std::string& path, API_USB::OpenMode)
{
    for (std::size_t i = 0; i < m_devices.size(); ++i) {
        if (PathOf(i) == path) {
            m_handles.emplace(m_nextHandle, i);
            // Numbers are not used again, so a handle kept after its close finds no device.
            return m_nextHandle++;
        }
    }
    return API_USB::InvalidHandle;
}

void FuzzedHidBus::CloseDevice(API_USB::Handle handle)
{
    m_handles.erase(handle);
}

bool FuzzedHidBus::GetAttributes(API_USB::Handle handle, API_USB::HIDD_ATTRIBUTES& attributes)
{
    const Device* device = DeviceOf(handle);
    if (!device || !device->answersAttributes)
        return false;
    attributes.VendorID = device->vendorID;
    attributes.ProductID = device->productID;
    return true;
}

bool FuzzedHidBus::GetCaps(API_USB::Handle handle, API_USB::HIDP_CAPS& caps)
{
    const Device* device = DeviceOf(handle);
    if (!device)
        return false;
    // The descriptor is handed over in a block of its own length, so a read
    // past its end is a heap overflow.
    const std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[device->descriptor.size()]);
    std::copy(device->descriptor.begin(), device->descriptor.end(), copy.get());
    const auto lengths = ParseReportDescriptor({copy.get(), device->descriptor.size()});
    // A descriptor that does not parse leaves `caps` as it was.
    if (!lengths)
        return false;
    caps.InputReportByteLength = lengths->InputReportByteLength;
    caps.OutputReportByteLength = lengths->OutputReportByteLength;
    return true;
}

void FuzzedHidBus::SetNumInputBuffers(API_USB::Handle, int count)
{
    FUZZ_CHECK(count == 256);
}

void FuzzedHidBus::WriteReport(API_USB::Handle handle, const std::uint8_t* data, std::size_t length)
{
    FUZZ_CHECK(length <= MaxOutputReportByteLength);
    FUZZ_CHECK(DeviceOf(handle) != nullptr);
    // Every byte of the report is read.
    for (std::size_t i = 0; i < length; ++i)
        m_writtenSum = static_cast<std::uint8_t>(m_writtenSum + data[i]);
    FUZZ_CHECK(length == 0 || data[0] == 0);  // the report ID of a base that numbers none
    ++m_writes;
    m_lastWriteLength = length;
    // The reports of a batch become readable only through a write; once the batches run out, a
    // write adds none.
    if (!m_batches.empty()) {
        for (auto& report : m_batches.front())
            m_queue.push_back(std::move(report));
        m_batches.pop_front();
    }
}

std::size_t FuzzedHidBus::TakeReport(API_USB::Handle handle, std::uint8_t* data, std::size_t length)
{
    FUZZ_CHECK(length <= MaxInputReportByteLength);
    if (!DeviceOf(handle) || m_queue.empty())
        return 0;
    // An empty entry makes a take that brings nothing: it is used up, and the reports behind it
    // wait for the next take.
    std::optional<Report> report = std::move(m_queue.front());
    m_queue.pop_front();
    if (!report)
        return 0;
    // Every byte of the take is written.
    std::memset(data, 0, length);
    // A short report is padded with zeros and a long one cut: 10 bytes taken with a length of 65
    // give those 10, then 55 zeros, and 65 is returned.
    std::copy_n(report->begin(), std::min(length, report->size()), data);
    return length;
}

}  // namespace ombrivote::fuzz
