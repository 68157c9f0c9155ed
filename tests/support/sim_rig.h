// The protocol stack wired to a simulated base on virtual time: what most
// tests start from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link/usb_microchip.h"
#include "program/base_stack.h"
#include "protocol/base_communications.h"
#include "protocol/base_interface.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "tests/support/base_frames.h"
#include "tests/support/recording_backend.h"
#include "tests/support/virtual_time.h"

namespace ombrivote::testing {

struct SimRig {
    sim::SimulatedBase base;
    sim::SimulatedHidBus bus;
    VirtualTime time;
    RecordingBackend recorder{bus, time};
    BaseStack stack{recorder, time, time};
    USB_Microchip& link = stack.link;
    BaseCommunications& comms = stack.comms;
    BaseInterface& api = stack.api;

    // With `withBase`, the bus carries the simulated base and it has been
    // found, so the link is open.
    explicit SimRig(bool withBase = true)
    {
        if (withBase) {
            bus.AddBase(base);
            link.OpenBaseDevice();
            recorder.Clear();
        }
    }

    // The output reports the base received, as frames: report ID dropped,
    // cut to `frameBytes` bytes.
    std::vector<std::vector<std::uint8_t>> Frames(std::size_t frameBytes = 5) const
    {
        return FramesReceived(base, 0, frameBytes);
    }

    // Queues a report at the base, as if the base had sent it.
    void Queue(const sim::Report& report) { base.QueueRawReport(report); }
};

// A vote packet as the base sends it: report ID 0 at index 0.
inline sim::Report VotePacketReport(std::uint8_t more, std::uint8_t number, std::uint8_t next,
                                    std::vector<std::pair<std::uint8_t, std::uint32_t>> records,
                                    int recordCountByte = -1)
{
    sim::Report report(sim::SimulatedBase::InputReportByteLength, 0);
    report[1] = 0x02;
    report[2] = 0x18;
    report[3] = more;
    report[5] = number;
    report[6] = next;
    report[7] = static_cast<std::uint8_t>(recordCountByte >= 0 ? recordCountByte : static_cast<int>(records.size()));
    for (std::size_t j = 0; j < records.size() && 8 + 4 * j + 3 < report.size(); ++j) {
        report[8 + 4 * j] = records[j].first;
        report[9 + 4 * j] = static_cast<std::uint8_t>(records[j].second >> 16);
        report[10 + 4 * j] = static_cast<std::uint8_t>(records[j].second >> 8);
        report[11 + 4 * j] = static_cast<std::uint8_t>(records[j].second);
    }
    return report;
}

}  // namespace ombrivote::testing
