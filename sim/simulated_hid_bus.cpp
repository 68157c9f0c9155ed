/*
 * Holds a list of devices in enumeration order and a map from open handles to positions in that
 * list, and answers HID calls from the two. Every open attempt is logged first, then refused or
 * given a handle. Queries and reports go through Live, which turns a handle into its device or
 * null, and reports travel on to the base model behind it. Devices are only ever appended, so an
 * index stays good while a reference or pointer to a device does not survive the next AddDevice.
 */
#include "sim/simulated_hid_bus.h"

#include <algorithm>

namespace ombrivote::sim {

std::size_t SimulatedHidBus::AddDevice(Device device)
{
    m_devices.push_back(std::move(device));
    return m_devices.size() - 1;
}

// Only the address of `base` is kept, so the base must outlive its use through this bus.
std::size_t SimulatedHidBus::AddBase(SimulatedBase& base, std::string path)
{
    Device device;
    device.path = std::move(path);
    device.vendorID = SimulatedBase::VendorID;
    device.productID = SimulatedBase::ProductID;
    device.caps = {SimulatedBase::InputReportByteLength, SimulatedBase::OutputReportByteLength};
    device.base = &base;
    return AddDevice(std::move(device));
}

// Looks the handle up directly, not through Live, so a handle to an unplugged base still gives its
// path until it is closed.
std::string SimulatedHidBus::PathOf(API_USB::Handle handle) const
{
    const auto it = m_handles.find(handle);
    return it == m_handles.end() ? std::string() : m_devices[it->second.device].path;
}

int SimulatedHidBus::InputBufferCountOf(API_USB::Handle handle) const
{
    const auto it = m_handles.find(handle);
    return it == m_handles.end() ? 0 : it->second.inputBuffers;
}

// With a stored generation of 1 and a base now at 2, the handle is dead although the base is
// plugged in.
SimulatedHidBus::Device* SimulatedHidBus::Live(API_USB::Handle handle)
{
    const auto it = m_handles.find(handle);
    if (it == m_handles.end())
        return nullptr;
    Device& device = m_devices[it->second.device];
    // A base that was unplugged keeps its old handles dead after a replug.
    if (device.base && (!device.base->Plugged() || device.base->Generation() != it->second.generation))
        return nullptr;
    return &device;
}

std::vector<std::string> SimulatedHidBus::EnumerateDevicePaths()
{
    std::vector<std::string> paths;
    for (const Device& device : m_devices) {
        if (!device.base || device.base->Plugged())
            paths.push_back(device.path);
    }
    return paths;
}

API_USB::Handle SimulatedHidBus::OpenDevice(const std::string& path, API_USB::OpenMode mode)
{
    // Logged before the checks, because FindUnopenedDevice looks here for refused paths.
    m_opens.push_back({path, mode});
    // The first device with the path wins, so devices need different paths to be reached.
    const auto it = std::find_if(m_devices.begin(), m_devices.end(), [&](const Device& d) { return d.path == path; });
    if (it == m_devices.end() || !it->opens || (it->base && !it->base->Plugged()))
        return API_USB::InvalidHandle;
    // Numbers count up from 3 and are not reused, so a closed handle cannot come to mean a later
    // open.
    const API_USB::Handle handle = m_nextHandle++;
    const unsigned generation = it->base ? it->base->Generation() : 0;
    m_handles.emplace(handle, OpenHandle{static_cast<std::size_t>(it - m_devices.begin()), generation, mode});
    return handle;
}

void SimulatedHidBus::CloseDevice(API_USB::Handle handle)
{
    m_handles.erase(handle);
}

bool SimulatedHidBus::GetAttributes(API_USB::Handle handle, API_USB::HIDD_ATTRIBUTES& attributes)
{
    const Device* device = Live(handle);
    if (!device || !device->answersAttributes)
        return false;
    attributes.VendorID = device->vendorID;
    attributes.ProductID = device->productID;
    attributes.VersionNumber = 0x0100;
    return true;
}

bool SimulatedHidBus::GetCaps(API_USB::Handle handle, API_USB::HIDP_CAPS& caps)
{
    const Device* device = Live(handle);
    if (!device || !device->answersCaps)
        return false;
    caps = device->caps;
    return true;
}

void SimulatedHidBus::SetNumInputBuffers(API_USB::Handle handle, int count)
{
    const auto it = m_handles.find(handle);
    if (it != m_handles.end())
        it->second.inputBuffers = count;
}

void SimulatedHidBus::WriteReport(API_USB::Handle handle, const std::uint8_t* data, std::size_t length)
{
    Device* device = Live(handle);
    if (device && device->base)
        device->base->ReceiveOutputReport(data, length);
}

std::size_t SimulatedHidBus::TakeReport(API_USB::Handle handle, std::uint8_t* data, std::size_t length)
{
    Device* device = Live(handle);
    if (!device || !device->base)
        return 0;
    const std::optional<Report> report = device->base->TakeInputReport();
    if (!report)
        return 0;
    // The rest is zeroed and the full `length` returned, not the report's size: 9 bytes into a
    // buffer of 65 give 65, the last 56 zero. A longer report is cut.
    std::fill(data, data + length, 0);
    std::copy_n(report->begin(), std::min(length, report->size()), data);
    return length;
}

std::optional<API_USB::UnopenedDevice> SimulatedHidBus::FindUnopenedDevice(std::uint16_t vendorID,
                                                                           std::uint16_t productID)
{
    for (const Device& device : m_devices) {
        const bool present = !device.base || device.base->Plugged();
        // Successful opens are logged too, so `opens` is tested as well below.
        const bool refused = std::any_of(m_opens.begin(), m_opens.end(),
                                         [&](const OpenRecord& open) { return open.path == device.path; });
        if (present && !device.opens && refused && !device.refusalReason.empty() && device.vendorID == vendorID
            && device.productID == productID)
            return API_USB::UnopenedDevice{device.path, device.refusalReason, device.refusalRemedy};
    }
    return std::nullopt;
}

}  // namespace ombrivote::sim
