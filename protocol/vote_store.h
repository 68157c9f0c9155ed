// The votes fetched from the base, in the order they arrived.
#pragma once

#include <cstdint>
#include <memory>

namespace ombrivote {

class VoteStore {
public:
    static constexpr std::int32_t Slots = 100000;
    static constexpr std::int32_t MaxVoteCount = Slots - 1;
    // Remote ID stored in the last slot once the store is full.
    static constexpr std::int32_t OverflowRemoteID = -999;

    VoteStore();

    // Appends vote (remoteID, answerCode) at slot VoteCount + 1. A full store
    // keeps overwriting its last slot, with the remote ID replaced by -999.
    void Append(std::int32_t remoteID, std::int16_t answerCode);

    // Vote n's remote ID / answer code (slot 0 reads 0), or -1 for n below 0
    // or above VoteCount.
    std::int32_t RemoteID(std::int32_t n) const;
    std::int16_t VoteCode(std::int32_t n) const;

    // Number of votes held; vote k lies in slot k. Setting it to 0 empties
    // the store without clearing any slot.
    std::int32_t VoteCount = 0;

private:
    // Allocated once at full size, so appending never allocates.
    std::unique_ptr<std::int32_t[]> m_remoteIDs;
    std::unique_ptr<std::int16_t[]> m_voteCodes;
};

}  // namespace ombrivote
