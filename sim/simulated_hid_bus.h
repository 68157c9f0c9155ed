// The HID devices of a simulated machine, behind the same seam as any
// operating system's backend.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "link/api_usb.h"
#include "sim/simulated_base.h"

namespace ombrivote::sim {

class SimulatedHidBus final : public API_USB::Backend {
public:
    struct Device {
        std::string path;
        std::uint16_t vendorID = 0;
        std::uint16_t productID = 0;
        API_USB::HIDP_CAPS caps;
        bool opens = true;              // false: the platform refuses to open it
        bool answersAttributes = true;  // false: the attributes query fails
        bool answersCaps = true;        // false: reading the report lengths fails
        SimulatedBase* base = nullptr;  // the model behind a base; null for others
        // Of a device that does not open: why, as a system backend that can
        // tell says it (empty: the bus cannot tell), and what to do.
        std::string refusalReason;
        std::string refusalRemedy;
    };

    // Adds a device at the end of the enumeration order; returns its index.
    std::size_t AddDevice(Device device);
    // Adds a base served by `base`, with its IDs and report lengths.
    std::size_t AddBase(SimulatedBase& base, std::string path = "/dev/hidraw0");
    Device& DeviceAt(std::size_t index) { return m_devices[index]; }

    // ---- what a test looks at ----
    // Every path opened, in order, with the mode.
    struct OpenRecord {
        std::string path;
        API_USB::OpenMode mode;
    };
    const std::vector<OpenRecord>& Opens() const { return m_opens; }
    std::size_t OpenHandleCount() const { return m_handles.size(); }
    // The path and queue size asked for an open handle (0 when never asked).
    std::string PathOf(API_USB::Handle handle) const;
    int InputBufferCountOf(API_USB::Handle handle) const;

    // ---- API_USB::Backend ----
    std::vector<std::string> EnumerateDevicePaths() override;
    API_USB::Handle OpenDevice(const std::string& path, API_USB::OpenMode mode) override;
    void CloseDevice(API_USB::Handle handle) override;
    bool GetAttributes(API_USB::Handle handle, API_USB::HIDD_ATTRIBUTES& attributes) override;
    bool GetCaps(API_USB::Handle handle, API_USB::HIDP_CAPS& caps) override;
    void SetNumInputBuffers(API_USB::Handle handle, int count) override;
    void WriteReport(API_USB::Handle handle, const std::uint8_t* data, std::size_t length) override;
    std::size_t TakeReport(API_USB::Handle handle, std::uint8_t* data, std::size_t length) override;
    // The first present device with these IDs that refused an open and has
    // a refusalReason.
    std::optional<API_USB::UnopenedDevice> FindUnopenedDevice(std::uint16_t vendorID, std::uint16_t productID) override;

private:
    struct OpenHandle {
        std::size_t device;
        unsigned generation;
        API_USB::OpenMode mode;
        int inputBuffers = 0;
    };
    // The device behind a handle while it still answers, else null.
    Device* Live(API_USB::Handle handle);

    std::vector<Device> m_devices;
    std::map<API_USB::Handle, OpenHandle> m_handles;
    std::vector<OpenRecord> m_opens;
    API_USB::Handle m_nextHandle = 3;
};

}  // namespace ombrivote::sim
