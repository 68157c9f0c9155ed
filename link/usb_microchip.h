// USB_Microchip: finding the base and moving whole reports to and from it.
//
// Holds the link state for the whole run: the write handle, the non-blocking
// read handle, both report lengths, the attributes record and the ReplySeen
// latch. All of it is touched on the user-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "link/api_usb.h"
#include "link/event_pump.h"
#include "link/report_buffer.h"

namespace ombrivote {

class USB_Microchip {
public:
    static constexpr std::uint16_t VendorID = 0x1881;
    static constexpr std::uint16_t ProductID = 0x0150;
    // Input reports the platform is asked to queue for the read handle.
    static constexpr int InputBufferCount = 256;
    // Size of the attributes record as the attributes query expects it.
    static constexpr std::uint32_t AttributesSize = 12;

    // Takes one line for the user, without a newline.
    using DiagnosticReporter = std::function<void(const std::string& line)>;

    USB_Microchip(API_USB::Backend& backend, EventPump& pump);
    ~USB_Microchip();
    USB_Microchip(const USB_Microchip&) = delete;
    USB_Microchip& operator=(const USB_Microchip&) = delete;

    // Discovery. Opens the first HID interface, in enumeration order, whose
    // device reports VendorID / ProductID and whose reports fit the buffer;
    // every candidate before it is opened, queried and closed again. True
    // when the base was found and opened. Pumps no events.
    bool OpenBaseDevice();

    // After a failed discovery, when the backend sees a base that it could
    // not open, `reporter` gets its UnopenedBaseLine. A line is not passed
    // again until it changes or a discovery succeeds, so the two
    // discoveries at start give one line. Without a reporter nothing is
    // looked up.
    void SetDiagnosticReporter(DiagnosticReporter reporter);

    // After a failed discovery: the base that the backend sees plugged in
    // but could not open, with the reason. Nothing when no base is there,
    // or when the backend cannot tell.
    std::optional<API_USB::UnopenedDevice> UnopenedBase();

    // Fills both report lengths from the device behind HIDHandle.
    void ReadDeviceCaps();

    // Writes the frame in `buffer` as one output report, after the presence
    // test through ReadHandle. A failed test writes nothing and leaves the
    // buffer as it was; otherwise the buffer holds the output report after.
    void SendCommand(ReportBuffer& buffer);

    // The presence test: whether the device behind ReadHandle still answers
    // its attributes query. False once the base is unplugged.
    bool BasePresent();

    // Writes the frame as one output report (no presence test), then, until
    // the first reply has ever been seen, waits up to 10 cycles of up to
    // 3 attempts for any input report, pumping events between attempts.
    void SendCommandAwaitReply(ReportBuffer& buffer);

    // Takes one queued input report into `buffer` without waiting, then
    // pumps events once. Returns InputReportByteLength - 1 when a whole
    // report was taken; otherwise 0, with indices 0..8 cleared and the rest
    // of the buffer left as it was.
    std::int32_t ReadInputReport(ReportBuffer& buffer);

    // Link state, read-only for everyone above.
    API_USB::Handle HIDHandle() const { return m_hidHandle; }
    API_USB::Handle ReadHandle() const { return m_readHandle; }
    std::uint16_t InputReportByteLength() const { return m_inputReportByteLength; }
    std::uint16_t OutputReportByteLength() const { return m_outputReportByteLength; }
    bool ReplySeen() const { return m_replySeen; }
    const std::string& DevicePath() const { return m_devicePath; }

private:
    void WriteOutputReport(ReportBuffer& buffer);
    void ReplaceHIDHandle(API_USB::Handle handle);
    bool CapsFitBuffer() const;
    void ReportUnopenedBase();

    API_USB::Backend& m_backend;
    EventPump& m_pump;

    API_USB::Handle m_hidHandle = API_USB::InvalidHandle;
    API_USB::Handle m_readHandle = API_USB::InvalidHandle;
    std::uint16_t m_inputReportByteLength = 0;
    std::uint16_t m_outputReportByteLength = 0;
    API_USB::HIDD_ATTRIBUTES m_attributes;
    API_USB::HIDP_CAPS m_caps;
    bool m_replySeen = false;
    std::string m_devicePath;
    DiagnosticReporter m_reporter;
    std::string m_lastDiagnostic;
};

// "the base at <path> cannot be opened: <reason> (<remedy>)", the line
// that names a base that is plugged in but cannot be opened; without a
// remedy, no brackets.
std::string UnopenedBaseLine(const API_USB::UnopenedDevice& device);

}  // namespace ombrivote
