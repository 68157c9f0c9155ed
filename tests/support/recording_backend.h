// An API_USB::Backend that forwards to another one and records the calls
// that matter to the link's tests: writes (with the moment they were made)
// and takes (whether they found a report).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "link/api_usb.h"
#include "protocol/monotonic_clock.h"

namespace ombrivote::testing {

// Stands in for the wrapped backend: each override passes its arguments on unchanged and hands
// back the inner result, so the caller gets the answers it would get without the recording. Writes
// go into a log stamped by the given clock, while takes and device lists only move counters, and
// tests read both back through the accessors. The inner backend and the clock are held by
// reference, so both must outlive this object.
class RecordingBackend final : public API_USB::Backend {
public:
    struct Write {
        double atMs;
        std::vector<std::uint8_t> bytes;
    };

    RecordingBackend(API_USB::Backend& inner, MonotonicClock& clock) : m_inner(inner), m_clock(clock) {}

    // Called after each write was recorded.
    std::function<void()> onWrite;

    const std::vector<Write>& Writes() const { return m_writes; }
    std::size_t Takes() const { return m_takes; }
    std::size_t TakesFound() const { return m_takesFound; }
    // Leaves the enumeration count running, so a test that counts device lists from here on must
    // compare with an earlier reading.
    void Clear() { m_writes.clear(), m_takes = m_takesFound = 0; }

    // Device lists asked for: one per FindBase.
    std::size_t Enumerations() const { return m_enumerations; }

    std::vector<std::string> EnumerateDevicePaths() override
    {
        ++m_enumerations;
        return m_inner.EnumerateDevicePaths();
    }
    API_USB::Handle OpenDevice(const std::string& path, API_USB::OpenMode mode) override
    {
        return m_inner.OpenDevice(path, mode);
    }
    void CloseDevice(API_USB::Handle handle) override { m_inner.CloseDevice(handle); }
    bool GetAttributes(API_USB::Handle handle, API_USB::HIDD_ATTRIBUTES& attributes) override
    {
        return m_inner.GetAttributes(handle, attributes);
    }
    bool GetCaps(API_USB::Handle handle, API_USB::HIDP_CAPS& caps) override { return m_inner.GetCaps(handle, caps); }
    void SetNumInputBuffers(API_USB::Handle handle, int count) override { m_inner.SetNumInputBuffers(handle, count); }
    void WriteReport(API_USB::Handle handle, const std::uint8_t* data, std::size_t length) override
    {
        // Copied and stamped before the call goes on, so the time is when the write was asked for,
        // not when it returned.
        m_writes.push_back({m_clock.NowMs(), std::vector<std::uint8_t>(data, data + length)});
        m_inner.WriteReport(handle, data, length);
        // Runs last, so the callback finds this write in Writes() and already forwarded.
        if (onWrite)
            onWrite();
    }
    std::size_t TakeReport(API_USB::Handle handle, std::uint8_t* data, std::size_t length) override
    {
        ++m_takes;
        const std::size_t taken = m_inner.TakeReport(handle, data, length);
        // Takes that return 0, 5, 0 give Takes() 3 and TakesFound() 1.
        if (taken > 0)
            ++m_takesFound;
        return taken;
    }
    std::optional<API_USB::UnopenedDevice> FindUnopenedDevice(std::uint16_t vendorID, std::uint16_t productID) override
    {
        return m_inner.FindUnopenedDevice(vendorID, productID);
    }

private:
    API_USB::Backend& m_inner;
    MonotonicClock& m_clock;
    std::vector<Write> m_writes;
    std::size_t m_takes = 0;
    std::size_t m_takesFound = 0;
    std::size_t m_enumerations = 0;
};

}  // namespace ombrivote::testing
