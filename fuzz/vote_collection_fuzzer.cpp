// The road of the votes into the store: discovery, then polls (GetVotes)
// and stops (StopPolling) on input reports that the base sends.
//
// Input: a header of four bytes, then a script.
// - byte 0 (bits 0..1): the store at the start: empty; near 32767
//   (32760 + byte 1 % 16); near full (99999 - byte 1 % 32); full, with a
//   known vote in its last slot.
// - byte 2: ExpectedPacket at the start.
// - byte 3: below 0x80 the base's 65-byte input reports, else
//   2 + byte 3 % 65 bytes.
// - the script, a sequence of entries by their first byte t:
//   t & 0xC0 == 0xC0 ends an operation: a poll, or a stop when bit 0 is
//   set; bit 1 empties the store first, as the ID window does;
//   t & 0xC0 == 0x80 is a take that finds nothing;
//   otherwise an input report whose data bytes 1.. are the next t & 0x3F
//   bytes (the rest zero).
//   The reports of one operation are sent once the program writes its
//   next command; a script that does not end with an operation gets a poll.
//
// Properties after every operation:
// - VoteCount within 0..99999; it only grows unless the store was emptied;
// - GetVotes returns VoteCount, and fails exactly when it is above 32767;
// - every vote stored by the operation has an answer code 1..6 and a
//   remote ID 1..0xFFFFFF; the last slot of a full store may hold -999
//   instead, and must once a vote arrived while the store was full;
// - GetVote and GetRemoteID answer -1 outside 0..VoteCount and 0 for 0;
// - no write is longer than 65 bytes or than the output report, no take
//   longer than 66 bytes (checked by the bus).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzzed_hid_bus.h"
#include "link/usb_microchip.h"
#include "protocol/base_communications.h"
#include "protocol/base_interface.h"
#include "tests/support/hid_descriptors.h"
#include "tests/support/virtual_time.h"

namespace {

using namespace ombrivote;

constexpr std::size_t MaxOperations = 64;
constexpr std::int32_t KnownRemoteID = 0x123456;
constexpr std::int16_t KnownCode = 1;

struct Operation {
    bool stop = false;
    bool emptyFirst = false;
};

void CheckNewVotes(const BaseInterface& api, std::int32_t before, std::int32_t after)
{
    for (std::int32_t n = before + 1; n <= after; ++n) {
        const std::int16_t code = api.GetVote(n);
        const std::int32_t id = api.GetRemoteID(n);
        FUZZ_CHECK(code >= 1 && code <= 6);
        FUZZ_CHECK((id >= 1 && id <= 0xFFFFFF) || (n == VoteStore::MaxVoteCount && id == VoteStore::OverflowRemoteID));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const std::uint16_t inputLength = data[3] < 0x80 ? 65 : static_cast<std::uint16_t>(2 + data[3] % 65);

    fuzz::FuzzedHidBus bus;
    bus.AddDevice({USB_Microchip::VendorID, USB_Microchip::ProductID,
                   testing::descriptors::VendorDefined(static_cast<std::uint16_t>(inputLength - 1), 64)});

    std::vector<Operation> operations;
    std::vector<std::optional<fuzz::FuzzedHidBus::Report>> batch;
    std::size_t at = 4;
    while (at < size && operations.size() < MaxOperations) {
        const std::uint8_t t = data[at++];
        if ((t & 0xC0) == 0xC0) {
            operations.push_back({(t & 1) != 0, (t & 2) != 0});
            bus.AddBatch(std::move(batch));
            batch.clear();
        } else if ((t & 0xC0) == 0x80) {
            batch.emplace_back(std::nullopt);
        } else {
            const std::size_t bytes = std::min<std::size_t>(t & 0x3F, size - at);
            fuzz::FuzzedHidBus::Report report(inputLength, 0);
            std::copy_n(data + at, std::min<std::size_t>(bytes, inputLength - 1), report.begin() + 1);
            at += bytes;
            batch.push_back(std::move(report));
        }
    }
    if (!batch.empty() || operations.empty()) {
        operations.push_back({});
        bus.AddBatch(std::move(batch));
    }

    // The protocol, with its store of 100000 slots, is made once per
    // process: a block that large is mapped anew by each allocation under
    // ASan, which took most of a run's time. The link is made anew for each
    // input in the same place (comms refers to it), so no handle and no
    // ReplySeen latch carries over; the store starts empty. Slots above
    // the count keep older inputs' votes, which no check reads.
    static testing::VirtualTime time;
    static std::optional<USB_Microchip> linkPlace;
    USB_Microchip& link = linkPlace.emplace(bus, time);
    // The link closes its handles on the bus while the bus still stands.
    struct LinkEnd {
        ~LinkEnd() { linkPlace.reset(); }
    } linkEnd;
    static BaseCommunications comms(link, time, time);
    comms.Votes.VoteCount = 0;
    BaseInterface api(link, comms);
    FUZZ_CHECK(api.FindBase());
    FUZZ_CHECK(link.InputReportByteLength() == inputLength && link.OutputReportByteLength() == 65);

    switch (data[0] & 3) {
    case 1:
        comms.Votes.VoteCount = 32760 + data[1] % 16;
        break;
    case 2:
        comms.Votes.VoteCount = VoteStore::MaxVoteCount - data[1] % 32;
        break;
    case 3:
        comms.Votes.VoteCount = VoteStore::MaxVoteCount - 1;
        comms.Votes.Append(KnownRemoteID, KnownCode);
        break;
    default:
        break;
    }
    comms.ExpectedPacket = data[2];

    for (const Operation& operation : operations) {
        if (operation.emptyFirst)
            comms.Votes.VoteCount = 0;
        const std::int32_t before = comms.Votes.VoteCount;
        const std::int32_t lastIDBefore = api.GetRemoteID(VoteStore::MaxVoteCount);
        const std::int16_t lastCodeBefore = api.GetVote(VoteStore::MaxVoteCount);
        const std::size_t writesBefore = bus.Writes();

        std::optional<std::int16_t> polled;
        if (operation.stop)
            comms.StopPolling();
        else
            polled = api.GetVotes();

        const std::int32_t after = comms.Votes.VoteCount;
        FUZZ_CHECK(after >= 0 && after <= VoteStore::MaxVoteCount);
        FUZZ_CHECK(after >= before);
        FUZZ_CHECK(bus.Writes() > writesBefore && bus.LastWriteLength() == link.OutputReportByteLength());
        if (!operation.stop) {
            FUZZ_CHECK(polled.has_value() == (after <= 32767));
            FUZZ_CHECK(!polled || *polled == after);
        }
        CheckNewVotes(api, before, after);
        if (before == VoteStore::MaxVoteCount) {
            // A vote that reaches a full store lands in the last slot as -999.
            const std::int32_t lastID = api.GetRemoteID(VoteStore::MaxVoteCount);
            const std::int16_t lastCode = api.GetVote(VoteStore::MaxVoteCount);
            if (lastID != lastIDBefore || lastCode != lastCodeBefore) {
                FUZZ_CHECK(lastID == VoteStore::OverflowRemoteID);
                FUZZ_CHECK(lastCode >= 1 && lastCode <= 6);
            }
        }
        FUZZ_CHECK(api.GetVote(0) == 0 && api.GetRemoteID(0) == 0);
        FUZZ_CHECK(api.GetVote(after + 1) == -1 && api.GetRemoteID(after + 1) == -1);
        FUZZ_CHECK(api.GetVote(-1) == -1 && api.GetRemoteID(-1) == -1);
    }
    return 0;
}
