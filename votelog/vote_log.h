// One run of the vote log: find the base, reset voting, start polling, then
// poll every 200 ms and print every vote of every poll, in the order of the
// store, emptying the store after each poll. Ends on a stop request, at the
// end of --duration, after --count votes, when the output fails or its
// reader has gone (a closed pipe: as a stop request, without a word) or when
// the base is unplugged.
//
// Ending (except by unplugging): stop polling, print the votes that this
// brings in, write "Ombrivote System" / "    USB Base    " to the LCD and
// reset voting. Unplugging is told on standard error once and ends the run
// without further commands. The count of remotes (--unique) and the tally
// (--tally) follow either way.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "console/console_events.h"
#include "link/usb_microchip.h"
#include "program/base_texts.h"
#include "program/no_base_text.h"
#include "protocol/base_communications.h"
#include "protocol/base_interface.h"
#include "protocol/monotonic_clock.h"
#include "roster/roster.h"
#include "votelog/options.h"
#include "votelog/remote_book.h"
#include "votelog/vote_output.h"

namespace ombrivote::votelog {

using console::ConsoleEvents;
using roster::Roster;

// NoBaseText and NoUsableBaseText: program/no_base_text.h.

struct VoteLogParts {
    USB_Microchip& link;
    BaseCommunications& comms;
    BaseInterface& api;
    ConsoleEvents& events;
    MonotonicClock& clock;
    // The local time stamp of votes collected now.
    std::function<std::string()> timestamp;
};

class VoteLog {
public:
    static constexpr double PollIntervalMs = 200;

    // `roster` may be null; it must outlive the log. `csvHeader`: whether
    // the CSV output starts with its header line.
    VoteLog(const VotesOptions& options, const Roster* roster, VoteLogParts parts, VoteOutput& out, std::ostream& err,
            bool csvHeader);

    // The whole run; returns the exit status.
    int Run();

    // Prints the votes in the store as lines, in its order, writes them at
    // once, and empties the store. With --lcd and `echo`, the latest vote
    // then goes to the LCD.
    void PrintStore(bool echo);

    std::int64_t VotesPrinted() const { return m_printed; }

private:
    bool CountReached() const { return m_options.count && m_printed >= *m_options.count; }
    // Sleeps until `untilMs` or a stop request, answering count requests.
    void WaitUntil(double untilMs);
    // Answers the count requests that have come, at most once a poll.
    void AnswerCountRequest();
    void Emit(std::string_view text);
    // Runs the steps in order, leaving out the rest once a stop is requested.
    void WriteLcd(std::string_view line1, std::string_view line2, bool stoppable);
    void PrintSummaries();

    const VotesOptions& m_options;
    const Roster* m_roster;
    VoteLogParts m_parts;
    VoteOutput& m_out;
    std::ostream& m_err;
    bool m_csvHeader;

    RemoteBook m_book;
    std::int64_t m_printed = 0;
    bool m_outputFailed = false;
    bool m_outputClosed = false;   // the reader of a pipe has gone
    bool m_countAnswered = false;  // in this poll
    std::string m_lines;           // the lines of one poll, written at once
};

}  // namespace ombrivote::votelog
