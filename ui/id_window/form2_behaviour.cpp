#include "ui/id_window/form2_behaviour.h"

#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>

#include "link/event_pump.h"
#include "program/base_texts.h"
#include "program/handler_steps.h"
#include "program/program_end.h"
#include "program/remote_id_code.h"
#include "protocol/base_communications.h"
#include "protocol/base_interface.h"
#include "ui/framework/desktop.h"
#include "ui/framework/window_view.h"
#include "ui/id_window/form2_layout.h"
#include "ui/id_window/no_base_message.h"

namespace ombrivote {

namespace {

using namespace form2;

using base_texts::LcdLinePauseMs;
constexpr int MaxAnswerCode = 6;

}  // namespace

Form2Behaviour::Form2Behaviour(BaseInterface& base, BaseCommunications& comms, EventPump& pump, ProgramEnd& end,
                               WindowView& view, Desktop& desktop)
    : m_base(base), m_comms(comms), m_pump(pump), m_end(end), m_view(view), m_desktop(desktop)
{
}

bool Form2Behaviour::Ended() const
{
    return m_end.Ended();
}

void Form2Behaviour::MakeVisible()
{
    if (Ended())
        return;
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
        if (Ended())
            return;
    }
    m_view.ShowWindow();
}

std::string Form2Behaviour::VoteLetter(int answerCode)
{
    // Codes 0 and 6 have a blank, so answer f shows as an empty-looking field.
    static const char* const VoteLetters[] = {" ", "A", "B", "C", "D", "E", " "};
    if (answerCode < 0 || answerCode > MaxAnswerCode)
        return {};
    return VoteLetters[answerCode];
}

void Form2Behaviour::Click(std::string_view control)
{
    if (control == ckLCD)
        ckLCD_Click();
}

void Form2Behaviour::Timer(std::string_view timer)
{
    if (timer == Timer1)
        Timer1_Timer();
    else if (timer == tmrShowID)
        tmrShowID_Timer();
}

// ---- handlers ----

void Form2Behaviour::Form_Load()
{
    if (!m_base.FindBase()) {
        m_desktop.ShowMessageBox(NoUsableBaseMessage(m_base.UnopenedBase()));
        m_end.EndNow();
        return;
    }
    RunSteps(m_end, {
                        [this] { m_comms.ResetVoting(); },
                        [this] { m_base.StartPolling(); },
                        [this] { Reset_LCD(); },
                        [this] {
                            m_view.SetTimerOn(Timer1, true);
                            m_view.SetTimerOn(tmrShowID, false);
                        },
                    });
}

void Form2Behaviour::Reset_LCD()
{
    RunSteps(m_end, {
                        [this] { m_comms.Pause(LcdLinePauseMs); },
                        [this] { m_base.WriteLCD1(base_texts::IdleLine1); },
                        [this] { m_comms.Pause(LcdLinePauseMs); },
                        [this] { m_base.WriteLCD2(base_texts::IdleLine2); },
                        [this] { m_comms.Pause(LcdLinePauseMs); },
                        [this] {
                            m_view.SetVisible(Label3, true);
                            m_view.SetText(lblFobcode, "");
                            m_view.SetText(lblVote, "");
                        },
                    });
}

void Form2Behaviour::Timer1_Timer()
{
    RunSteps(m_end, {
                        [this] { m_view.SetTimerOn(Timer1, false); },
                        [this] { m_pump.ProcessPendingEvents(); },
                        [this] { ShowLatestVote(); },
                        [this] { m_pump.ProcessPendingEvents(); },
                    });
}

void Form2Behaviour::ShowLatestVote()
{
    // Each step that can fail is abandoned on its own and the next one runs.
    std::int16_t n = 0;

    // GetVotes fails when the store holds more votes than a 16-bit count
    // takes; n then stays 0 and the tick ends as one without votes.
    if (const std::optional<std::int16_t> count = m_base.GetVotes())
        n = *count;
    if (Ended())
        return;
    m_view.SetText(lblnvotes, std::to_string(n));
    m_view.SetVisible(lblnvotes, false);
    if (n <= 0) {
        m_view.SetTimerOn(Timer1, true);
        return;
    }

    m_comms.StopPolling();
    if (Ended())
        return;

    // Vote n is the one counted by the poll; votes that StopPolling has just
    // added are not shown and go with the store. Neither GetRemoteID nor
    // Dec2HexCode fails for any value: the store answers -1 for a vote it
    // does not hold, and that becomes the code FFFFFFFF00.
    m_view.SetText(lblFobcode, IdCodeText(m_base.GetRemoteID(n)));

    // An answer code outside the table leaves the caption empty, as
    // Reset_LCD left it before polling began.
    const std::int16_t c = m_base.GetVote(n);
    if (c >= 0 && c <= MaxAnswerCode)
        m_view.SetText(lblVote, VoteLetter(c));

    m_view.SetVisible(Label3, false);
    m_view.SetTimerOn(tmrShowID, true);

    if (m_view.Checked(ckLCD))
        EchoVoteOnLcd();
}

void Form2Behaviour::EchoVoteOnLcd()
{
    // Each caption is read at the moment of its write: a nested end of the
    // showing state empties them in between.
    RunSteps(m_end, {
                        [this] { m_comms.Pause(LcdLinePauseMs); },
                        [this] { m_base.WriteLCD1(base_texts::VoteEchoLine1(m_view.Text(lblVote))); },
                        [this] { m_comms.Pause(LcdLinePauseMs); },
                        [this] { m_base.WriteLCD2(base_texts::VoteEchoLine2(m_view.Text(lblFobcode))); },
                        [this] { m_comms.Pause(LcdLinePauseMs); },
                    });
}

void Form2Behaviour::tmrShowID_Timer()
{
    RunSteps(m_end, {
                        [this] { m_view.SetTimerOn(tmrShowID, false); },
                        [this] { m_pump.ProcessPendingEvents(); },
                        [this] {
                            m_comms.Votes.VoteCount = 0;
                            Reset_LCD();
                        },
                        [this] { m_comms.BeginPolling(); },
                        [this] { m_view.SetTimerOn(Timer1, true); },
                    });
}

void Form2Behaviour::ckLCD_Click()
{
    if (Ended())
        return;
    if (!m_view.Checked(ckLCD)) {
        // The idle prompt, without the closing pause; the window keeps what
        // it shows.
        RunSteps(m_end, {
                            [this] { m_comms.Pause(LcdLinePauseMs); },
                            [this] { m_base.WriteLCD1(base_texts::IdleLine1); },
                            [this] { m_comms.Pause(LcdLinePauseMs); },
                            [this] { m_base.WriteLCD2(base_texts::IdleLine2); },
                        });
        return;
    }
    if (m_view.TimerOn(tmrShowID) && !m_view.Text(lblVote).empty() && !m_view.Text(lblFobcode).empty())
        EchoVoteOnLcd();
}

bool Form2Behaviour::CloseRequested(CloseOrigin)
{
    // The close is never refused, from wherever it comes: the cancel flag is
    // left as it is.
    if (m_loaded && !Ended()) {
        int cancel = 0;
        Form_Unload(cancel);
    }
    return true;
}

void Form2Behaviour::Form_Unload(int& cancel)
{
    (void)cancel;
    RunSteps(m_end, {
                        [this] { m_view.SetTimerOn(Timer1, false); },
                        [this] { m_comms.StopPolling(); },
                        [this] { m_comms.Pause(LcdLinePauseMs); },
                        [this] { m_base.WriteLCD1(base_texts::ClosingLine1); },
                        [this] { m_comms.Pause(LcdLinePauseMs); },
                        [this] { m_base.WriteLCD2(base_texts::ClosingLine2); },
                        [this] { m_comms.Pause(LcdLinePauseMs); },
                        [this] { m_pump.ProcessPendingEvents(); },
                        [this] { m_comms.ResetVoting(); },
                        [this] {
                            m_view.SetTimerOn(Timer1, false);
                            m_view.SetTimerOn(tmrShowID, false);
                            m_end.EndNow();
                        },
                    });
}

void Form2Behaviour::Release()
{
    if (m_released || !m_loaded || Ended())
        return;
    m_released = true;
    Form_Terminate();
}

void Form2Behaviour::Form_Terminate()
{
    // The release of a window that was unloaded without the program ending.
    // Unlike the Unload handler: no pause before the first line, no events
    // delivered before ResetVoting, and the other windows are unloaded
    // instead of the program being ended.
    RunSteps(m_end,
             {
                 [this] { m_view.SetTimerOn(Timer1, false); },
                 [this] { m_comms.StopPolling(); },
                 [this] { m_base.WriteLCD1(base_texts::ClosingLine1); },
                 [this] { m_comms.Pause(LcdLinePauseMs); },
                 [this] { m_base.WriteLCD2(base_texts::ClosingLine2); },
                 [this] { m_comms.Pause(LcdLinePauseMs); },
                 [this] { m_comms.ResetVoting(); },
                 [this] {
                     // This window is being released, so it is no longer among the
                     // loaded ones; the others are unloaded in the toolkit's order.
                     m_view.HideWindow();
                     for (const std::shared_ptr<LoadedWindow>& window : m_desktop.LoadedWindowsOtherThan(m_view)) {
                         if (!Ended())
                             window->Unload();
                     }
                 },
             });
}

}  // namespace ombrivote
