// The ID window on a simulated base, in real time: the real Qt event pump and
// the steady clock, as the program runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

#include "link/usb_microchip.h"
#include "program/base_stack.h"
#include "program/program_end.h"
#include "protocol/base_communications.h"
#include "protocol/base_interface.h"
#include "protocol/monotonic_clock.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "ui/qt/form2.h"
#include "ui/qt/qt_event_pump.h"

namespace ombrivote::testing {

// An end that leaves the test process alive: it counts itself and keeps what
// the base had received at that moment.
class BaseSnapshotEnd final : public ProgramEnd {
public:
    explicit BaseSnapshotEnd(const sim::SimulatedBase& base) : m_base(base) {}

    void EndNow() override
    {
        ++m_ends;
        m_outputAtEnd = m_base.OutputReports();
    }
    bool Ended() const override { return m_ends > 0; }

    int Ends() const { return m_ends; }
    const std::vector<sim::Report>& OutputAtEnd() const { return m_outputAtEnd; }

private:
    const sim::SimulatedBase& m_base;
    int m_ends = 0;
    std::vector<sim::Report> m_outputAtEnd;
};

// The simulated bus, with a look at every output report as it is written.
class WatchedBackend final : public API_USB::Backend {
public:
    explicit WatchedBackend(sim::SimulatedHidBus& bus) : m_bus(bus) {}

    // Called after each output report reached the base; `frame` is the
    // report without its report ID.
    std::function<void(const std::vector<std::uint8_t>& frame)> onWrite;

    std::vector<std::string> EnumerateDevicePaths() override { return m_bus.EnumerateDevicePaths(); }
    API_USB::Handle OpenDevice(const std::string& path, API_USB::OpenMode mode) override
    {
        return m_bus.OpenDevice(path, mode);
    }
    void CloseDevice(API_USB::Handle handle) override { m_bus.CloseDevice(handle); }
    bool GetAttributes(API_USB::Handle handle, API_USB::HIDD_ATTRIBUTES& attributes) override
    {
        return m_bus.GetAttributes(handle, attributes);
    }
    bool GetCaps(API_USB::Handle handle, API_USB::HIDP_CAPS& caps) override { return m_bus.GetCaps(handle, caps); }
    void SetNumInputBuffers(API_USB::Handle handle, int count) override { m_bus.SetNumInputBuffers(handle, count); }
    void WriteReport(API_USB::Handle handle, const std::uint8_t* data, std::size_t length) override
    {
        m_bus.WriteReport(handle, data, length);
        if (onWrite && length > 1)
            onWrite(std::vector<std::uint8_t>(data + 1, data + length));
    }
    std::size_t TakeReport(API_USB::Handle handle, std::uint8_t* data, std::size_t length) override
    {
        return m_bus.TakeReport(handle, data, length);
    }

private:
    sim::SimulatedHidBus& m_bus;
};

// One LCD line as written: line 1 or 2 and its 16 characters.
struct LcdWrite {
    int line;
    std::string text;
    bool operator==(const LcdWrite&) const = default;
};

// A text as the LCD shows it: padded with spaces to 16 characters.
std::string Padded(std::string text);

// Runs the event loop until `done` holds or `timeoutMs` has passed; true when
// it held.
bool RunUntil(const std::function<bool()>& done, double timeoutMs = 20000);
// Runs the event loop for `ms`.
void RunFor(double ms);

struct UiRig {
    sim::SimulatedBase base;
    sim::SimulatedHidBus bus;
    WatchedBackend backend{bus};
    BaseSnapshotEnd end{base};
    QtEventPump pump{end};
    BaseStack stack{backend, pump};
    USB_Microchip& link = stack.link;
    BaseCommunications& comms = stack.comms;
    BaseInterface& api = stack.api;
    std::unique_ptr<Form2> form;

    // With `withBase`, the base is on the bus; it is found by the window's
    // Load handler.
    explicit UiRig(bool withBase = true);
    ~UiRig();

    // Controls of the window by name.
    QLabel* Label(const char* name) const;
    QTimer* Timer(const char* name) const;
    QString Caption(const char* name) const { return Label(name)->text(); }

    // The window made visible and in the polling state, with what the base
    // received so far cleared.
    void Start();

    // The frames the base received (report ID dropped), from report `from` on,
    // cut to `frameBytes`.
    std::vector<std::vector<std::uint8_t>> Frames(std::size_t from = 0, std::size_t frameBytes = 5) const;
    // The LCD lines written, from report `from` on.
    std::vector<LcdWrite> LcdWrites(std::size_t from = 0) const;
    std::size_t OutputCount() const { return base.OutputReports().size(); }

    // Waits until the window shows a vote (tmrShowID on).
    bool WaitForShowing(double timeoutMs = 5000);
};

// Frames of the base's commands, as the program sends them (first 5 bytes).
namespace frames {
using Frame = std::vector<std::uint8_t>;
inline const Frame ResetVoting{0x01, 0x17, 0x03, 0x00, 0x00};
inline const Frame BeginVoting{0x01, 0x17, 0x05, 0x00, 0x00};
inline const Frame StartPolling{0x01, 0x11, 0x00, 0x05, 0x00};
inline const Frame StopPolling{0x01, 0x16, 0x00, 0x00, 0x00};
inline bool IsVoteRequest(const Frame& f)
{
    return f.size() >= 5 && f[0] == 0x01 && f[1] == 0x17 && f[2] == 0x01 && f[4] == 0x04;
}
inline bool IsLcdLine(const Frame& f)
{
    return f.size() >= 2 && f[0] == 0x01 && (f[1] == 0x13 || f[1] == 0x14);
}
}  // namespace frames

}  // namespace ombrivote::testing
