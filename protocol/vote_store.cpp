/*
 * Keeps remote IDs and answer codes in two parallel arrays that share one slot number. Append
 * raises VoteCount before writing, so slot 0 keeps its initial zero.
 */
#include "protocol/vote_store.h"

namespace ombrivote {

VoteStore::VoteStore() : m_remoteIDs(new std::int32_t[Slots]()), m_voteCodes(new std::int16_t[Slots]()) {}

void VoteStore::Append(std::int32_t remoteID, std::int16_t answerCode)
{
    ++VoteCount;
    if (VoteCount > MaxVoteCount) {
        // 100000 falls back to 99999, the last index.
        VoteCount = MaxVoteCount;
        remoteID = OverflowRemoteID;
    }
    m_remoteIDs[VoteCount] = remoteID;
    m_voteCodes[VoteCount] = answerCode;
}

std::int32_t VoteStore::RemoteID(std::int32_t n) const
{
    return n >= 0 && n <= VoteCount ? m_remoteIDs[n] : -1;
}

std::int16_t VoteStore::VoteCode(std::int32_t n) const
{
    return n >= 0 && n <= VoteCount ? m_voteCodes[n] : -1;
}

}  // namespace ombrivote
