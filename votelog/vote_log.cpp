/*
 * Drives one voting session from finding the base to the final summaries. Run alternates between
 * WaitUntil, which sleeps and answers count requests, and PrintStore, which turns the polled votes
 * into lines, notes them in the remote book and empties the store. Text for the output passes
 * through Emit, whose two flags end the loop and silence later writes; the summaries read the same
 * book that the printing filled.
 */
#include "votelog/vote_log.h"

#include <cerrno>
#include <limits>

#include "console/exit_status.h"
#include "console/output_system.h"
#include "program/handler_steps.h"
#include "program/remote_id_code.h"
#include "votelog/vote_record.h"

namespace ombrivote::votelog {

using console::ConsoleEvents;
using roster::Roster;
namespace ExitStatus = console::ExitStatus;
namespace output_system = console::output_system;

VoteLog::VoteLog(const VotesOptions& options, const Roster* roster, VoteLogParts parts, VoteOutput& out,
                 std::ostream& err, bool csvHeader)
    : m_options(options), m_roster(roster), m_parts(std::move(parts)), m_out(out), m_err(err), m_csvHeader(csvHeader)
{
}

int VoteLog::Run()
{
    if (!m_parts.api.FindBase()) {
        m_err << NoUsableBaseText(m_parts.api, ProgramName) << std::flush;
        return ExitStatus::NoBase;
    }
    m_parts.comms.ResetVoting();
    m_parts.api.StartPolling();
    // The idle prompt, with or without --lcd.
    WriteLcd(base_texts::IdleLine1, base_texts::IdleLine2, false);
    if (!m_options.json && m_csvHeader)
        Emit(CsvHeader(m_roster != nullptr));

    MonotonicClock& clock = m_parts.clock;
    // Without --duration the end is infinity, so the minimum below picks the next poll and the
    // deadline test stays false; a duration of 1.5 s puts the end 1500 ms from now.
    const double end = m_options.durationSeconds ? clock.NowMs() + *m_options.durationSeconds * 1000
                                                 : std::numeric_limits<double>::infinity();
    bool unplugged = false;
    while (!m_outputFailed && !m_outputClosed && !CountReached()) {
        m_countAnswered = false;
        WaitUntil(std::min(clock.NowMs() + PollIntervalMs, end));
        if (m_parts.events.StopRequested() || clock.NowMs() >= end)
            break;
        m_parts.api.GetVotes();
        // Votes taken before an unplug are printed all the same.
        unplugged = !m_parts.link.BasePresent();
        PrintStore(!unplugged);
        if (unplugged)
            break;
    }

    if (!unplugged) {
        // Stopping can bring in a last batch, and the base may have gone meanwhile, so the link is
        // tested again before the closing commands. The batch is not echoed, as the closing text
        // takes the LCD next.
        m_parts.comms.StopPolling();
        unplugged = !m_parts.link.BasePresent();
        PrintStore(false);
    }
    if (unplugged) {
        m_err << ProgramName << ": the base was unplugged (" << m_printed << (m_printed == 1 ? " vote" : " votes")
              << " printed)\n"
              << std::flush;
    } else {
        WriteLcd(base_texts::ClosingLine1, base_texts::ClosingLine2, false);
        m_parts.comms.ResetVoting();
    }
    PrintSummaries();
    // Tested after the summaries because writing the JSON tally line can fail too. A failed output
    // outranks an unplug; a closed one does not change the status.
    if (m_outputFailed)
        return ExitStatus::FileError;
    return unplugged ? ExitStatus::Unplugged : ExitStatus::Ok;
}

void VoteLog::WaitUntil(double untilMs)
{
    ConsoleEvents& events = m_parts.events;
    for (;;) {
        // Pending wakes are cleared before the requests are looked at. With the eventfd console, a
        // signal arriving after this leaves the descriptor readable, so the wait below returns at
        // once instead of sleeping through it.
        events.ProcessPendingEvents();
        // Once a poll at most, so that a flood of count requests holds
        // neither a stop nor the deadline.
        AnswerCountRequest();
        const double remaining = untilMs - m_parts.clock.NowMs();
        if (events.StopRequested() || !(remaining > 0))
            return;
        events.WaitForEvents(remaining);
    }
}

void VoteLog::AnswerCountRequest()
{
    // The order matters: once this poll has answered, no request is taken, so a new one stays
    // pending for the next poll.
    if (m_countAnswered || !m_parts.events.TakeCountRequest())
        return;
    m_countAnswered = true;
    m_err << "remotes seen: " << m_book.RemotesSeen() << '\n' << std::flush;
}

void VoteLog::PrintStore(bool echo)
{
    VoteStore& store = m_parts.comms.Votes;
    const std::int32_t count = store.VoteCount;
    if (count <= 0)
        return;
    const std::string time = m_parts.timestamp();
    const bool withName = m_roster != nullptr;
    m_lines.clear();
    for (std::int32_t k = 1; k <= count && !CountReached(); ++k) {
        const std::int32_t remoteID = m_parts.api.GetRemoteID(k);
        const std::int16_t code = m_parts.api.GetVote(k);
        // Note comes first so that the book gets each vote the loop reaches, with or without
        // --unique. A skipped repeat does not count towards --count: with --unique, first votes
        // from remotes 1 and 2 and then a repeat from 1 add two lines and raise m_printed by 2.
        if (!m_book.Note(remoteID, code) && m_options.unique)
            continue;
        const std::string idCode = IdCodeText(remoteID);
        const VoteRecord vote{time, idCode, code, withName, withName ? m_roster->NameOf(remoteID) : nullptr};
        if (m_options.json)
            AppendJsonLine(m_lines, vote);
        else
            AppendCsvLine(m_lines, vote);
        ++m_printed;
    }
    // The latest vote of the poll, as the ID window shows it.
    const std::string latestCode = IdCodeText(m_parts.api.GetRemoteID(count));
    const std::int16_t latestAnswer = m_parts.api.GetVote(count);
    store.VoteCount = 0;
    Emit(m_lines);
    if (echo && m_options.lcd)
        WriteLcd(base_texts::VoteEchoLine1(AnswerLetter(latestAnswer)), base_texts::VoteEchoLine2(latestCode), true);
}

void VoteLog::Emit(std::string_view text)
{
    if (m_outputFailed || m_outputClosed || text.empty())
        return;
    // Cleared so that a failure that sets no errno is not reported with a stale reason.
    errno = 0;
    const bool written = m_out.Write(text);
    if (!written && (errno == EPIPE || (errno == EINTR && m_parts.events.StopRequested()))) {
        // Whoever read the output has gone (`| head`), or does not read and
        // the run was stopped: the run ends as at Ctrl-C, without a word.
        m_outputClosed = true;
    } else if (!written) {
        // "cannot write to the output file 'votes.csv': No space left on device"
        const int error = errno;
        m_outputFailed = true;
        m_err << ProgramName << ": cannot write to " << m_out.Name()
              << (error != 0 ? ": " + output_system::ErrorText(error) : std::string()) << "; the run ends\n"
              << std::flush;
    }
}

void VoteLog::WriteLcd(std::string_view line1, std::string_view line2, bool stoppable)
{
    BaseCommunications& comms = m_parts.comms;
    BaseInterface& api = m_parts.api;
    // The closing text passes stoppable as false: after Ctrl-C the stop request is still set, and
    // its steps would otherwise be left out.
    RunSteps([&] { return stoppable && m_parts.events.StopRequested(); },
             {[&] { comms.Pause(base_texts::LcdLinePauseMs); }, [&] { api.WriteLCD1(line1); },
              [&] { comms.Pause(base_texts::LcdLinePauseMs); }, [&] { api.WriteLCD2(line2); },
              [&] { comms.Pause(base_texts::LcdLinePauseMs); }});
}

void VoteLog::PrintSummaries()
{
    if ((m_options.unique || m_options.tally) && m_parts.events.StoppedMidLine())
        m_err << '\n';
    if (m_options.unique)
        m_err << "remotes seen: " << m_book.RemotesSeen() << '\n';
    if (m_options.tally) {
        // The tally counts the votes that the lines show.
        const RemoteBook::Rule rule = m_options.unique ? RemoteBook::Rule::FirstVote : RemoteBook::Rule::LastVote;
        // For a remote that votes A and then B, the rule asks for A with --unique, where only its
        // first vote was printed, and for B without.
        const RemoteBook::Tally tally = m_book.TallyOf(rule);
        m_err << TallyTable(tally, rule);
        if (m_options.json)
            Emit(TallyJsonLine(tally, rule));
    }
    m_err << std::flush;
}

}  // namespace ombrivote::votelog
