// The HID devices of a fuzz target, behind the same seam as an operating
// system's backend. Each device serves a report descriptor, from which its
// report lengths are read as the Linux backend reads them; input reports
// come from a script that the target builds from its input.
//
// It checks what the link asks of it: no write longer than the buffer can
// send (65 bytes), no take longer than the buffer can hold (66); it reads
// every byte of a write and fills every byte of a take, so that the
// sanitizers see a buffer too short.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "link/api_usb.h"

namespace ombrivote::fuzz {

class FuzzedHidBus final : public API_USB::Backend {
public:
    using Report = std::vector<std::uint8_t>;

    struct Device {
        std::uint16_t vendorID = 0;
        std::uint16_t productID = 0;
        std::vector<std::uint8_t> descriptor;
        bool answersAttributes = true;
    };

    // Adds a device at the end of the enumeration order; returns its index.
    std::size_t AddDevice(Device device);
    Device& DeviceAt(std::size_t index) { return m_devices[index]; }
    static std::string PathOf(std::size_t index) { return "/fuzz/hidraw" + std::to_string(index); }

    // Reports the device sends after the next write that has none waiting
    // for it yet: each write releases one batch into the input queue. An
    // empty entry is a take that finds nothing (a report on its way).
    void AddBatch(std::vector<std::optional<Report>> batch) { m_batches.push_back(std::move(batch)); }

    std::size_t Writes() const { return m_writes; }
    std::size_t LastWriteLength() const { return m_lastWriteLength; }

    // ---- API_USB::Backend ----
    std::vector<std::string> EnumerateDevicePaths() override;
    API_USB::Handle OpenDevice(const std::string& path, API_USB::OpenMode mode) override;
    void CloseDevice(API_USB::Handle handle) override;
    bool GetAttributes(API_USB::Handle handle, API_USB::HIDD_ATTRIBUTES& attributes) override;
    bool GetCaps(API_USB::Handle handle, API_USB::HIDP_CAPS& caps) override;
    void SetNumInputBuffers(API_USB::Handle handle, int count) override;
    void WriteReport(API_USB::Handle handle, const std::uint8_t* data, std::size_t length) override;
    std::size_t TakeReport(API_USB::Handle handle, std::uint8_t* data, std::size_t length) override;

private:
    const Device* DeviceOf(API_USB::Handle handle) const;

    std::vector<Device> m_devices;
    std::map<API_USB::Handle, std::size_t> m_handles;
    API_USB::Handle m_nextHandle = 3;
    std::deque<std::vector<std::optional<Report>>> m_batches;
    std::deque<std::optional<Report>> m_queue;
    std::size_t m_writes = 0;
    std::size_t m_lastWriteLength = 0;
    std::uint8_t m_writtenSum = 0;
};

}  // namespace ombrivote::fuzz
