#include "link/usb_microchip.h"

#include <algorithm>
#include <utility>

namespace ombrivote {

namespace {

// Cycles of the reply wait, and read attempts within one cycle.
constexpr int ReplyWaitCycles = 10;
constexpr int ExtraAttemptsPerCycle = 2;
// Indices of the buffer cleared by a take that found nothing.
constexpr std::size_t ClearedOnEmptyTake = 9;

}  // namespace

USB_Microchip::USB_Microchip(API_USB::Backend& backend, EventPump& pump) : m_backend(backend), m_pump(pump) {}

USB_Microchip::~USB_Microchip()
{
    m_backend.CloseDevice(m_hidHandle);
    m_backend.CloseDevice(m_readHandle);
}

bool USB_Microchip::OpenBaseDevice()
{
    bool matched = false;
    for (const std::string& path : m_backend.EnumerateDevicePaths()) {
        m_devicePath = path;
        ReplaceHIDHandle(m_backend.OpenDevice(path, API_USB::OpenMode::Synchronous));

        // VendorID is cleared first, so a failed query never matches on IDs
        // left in the record by an earlier discovery or presence test.
        m_attributes.Size = AttributesSize;
        m_attributes.VendorID = 0;
        m_backend.GetAttributes(m_hidHandle, m_attributes);

        if (m_attributes.VendorID == VendorID && m_attributes.ProductID == ProductID) {
            ReadDeviceCaps();
            // A base declaring reports longer than the buffer cannot be
            // served; it is passed over like any other device.
            matched = CapsFitBuffer();
        }
        if (matched)
            break;
        ReplaceHIDHandle(API_USB::InvalidHandle);
    }
    if (!matched) {
        ReportUnopenedBase();
        return false;
    }
    m_lastDiagnostic.clear();

    const API_USB::Handle readHandle = m_backend.OpenDevice(m_devicePath, API_USB::OpenMode::NonBlocking);
    if (m_readHandle != readHandle)
        m_backend.CloseDevice(m_readHandle);
    m_readHandle = readHandle;
    m_backend.SetNumInputBuffers(m_readHandle, InputBufferCount);
    return true;
}

void USB_Microchip::SetDiagnosticReporter(DiagnosticReporter reporter)
{
    m_reporter = std::move(reporter);
}

std::optional<API_USB::UnopenedDevice> USB_Microchip::UnopenedBase()
{
    return m_backend.FindUnopenedDevice(VendorID, ProductID);
}

void USB_Microchip::ReportUnopenedBase()
{
    if (!m_reporter)
        return;
    const auto device = UnopenedBase();
    if (!device)
        return;
    std::string line = UnopenedBaseLine(*device);
    if (line == m_lastDiagnostic)
        return;
    m_lastDiagnostic = line;
    m_reporter(m_lastDiagnostic);
}

std::string UnopenedBaseLine(const API_USB::UnopenedDevice& device)
{
    std::string line = "the base at " + device.path + " cannot be opened: " + device.reason;
    if (!device.remedy.empty())
        line += " (" + device.remedy + ")";
    return line;
}

void USB_Microchip::ReadDeviceCaps()
{
    // A failed read leaves the lengths in use, not what an earlier device
    // (one passed over as too long) left in the record.
    m_caps.InputReportByteLength = m_inputReportByteLength;
    m_caps.OutputReportByteLength = m_outputReportByteLength;
    m_backend.GetCaps(m_hidHandle, m_caps);
    // The lengths never take values the buffer cannot hold: a later failed
    // discovery leaves them in use with the old read handle.
    if (CapsFitBuffer()) {
        m_inputReportByteLength = m_caps.InputReportByteLength;
        m_outputReportByteLength = m_caps.OutputReportByteLength;
    }
}

bool USB_Microchip::CapsFitBuffer() const
{
    return m_caps.OutputReportByteLength <= MaxOutputReportByteLength
           && m_caps.InputReportByteLength <= MaxInputReportByteLength;
}

void USB_Microchip::ReplaceHIDHandle(API_USB::Handle handle)
{
    m_backend.CloseDevice(m_hidHandle);
    m_hidHandle = handle;
}

void USB_Microchip::WriteOutputReport(ReportBuffer& buffer)
{
    // Frame bytes 0..L-1 move up to 1..L and the report ID goes in front;
    // frame byte L-1 ends up at index L, past what is sent.
    const std::uint16_t length = m_outputReportByteLength;
    for (std::size_t i = length; i >= 1; --i)
        buffer[i] = buffer[i - 1];
    buffer[0] = 0;
    m_backend.WriteReport(m_hidHandle, buffer.data(), length);
}

bool USB_Microchip::BasePresent()
{
    // Through the read handle, not the write handle.
    return m_backend.GetAttributes(m_readHandle, m_attributes);
}

void USB_Microchip::SendCommand(ReportBuffer& buffer)
{
    if (!BasePresent())
        return;
    WriteOutputReport(buffer);
}

void USB_Microchip::SendCommandAwaitReply(ReportBuffer& buffer)
{
    WriteOutputReport(buffer);

    // Any report counts as the reply and is dropped with this buffer. Once a
    // reply has been seen, later awaited commands only write.
    ReportBuffer reply{};
    for (int cycle = 0; !m_replySeen && cycle < ReplyWaitCycles; ++cycle) {
        m_pump.ProcessPendingEvents();
        std::int32_t taken = ReadInputReport(reply);
        for (int extra = 0; taken < 1 && extra < ExtraAttemptsPerCycle; ++extra) {
            taken = ReadInputReport(reply);
            m_pump.ProcessPendingEvents();
        }
        if (taken > 1)
            m_replySeen = true;
    }
}

std::int32_t USB_Microchip::ReadInputReport(ReportBuffer& buffer)
{
    const std::uint16_t length = m_inputReportByteLength;
    const std::size_t count = length > 0 ? m_backend.TakeReport(m_readHandle, buffer.data(), length) : 0;
    m_pump.ProcessPendingEvents();
    if (length > 0 && count == length)
        return length - 1;
    std::fill(buffer.begin(), buffer.begin() + ClearedOnEmptyTake, 0);
    return 0;
}

}  // namespace ombrivote
