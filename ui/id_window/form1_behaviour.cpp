#include "ui/id_window/form1_behaviour.h"

#include <string>
#include <utility>

#include "program/int16_text.h"
#include "program/program_end.h"
#include "protocol/base_communications.h"
#include "protocol/base_interface.h"
#include "ui/framework/desktop.h"
#include "ui/framework/window_view.h"
#include "ui/id_window/form1_layout.h"
#include "ui/id_window/form2_behaviour.h"

namespace ombrivote {

namespace {

using namespace form1;

constexpr std::int16_t LowestFrequencyCode = 0;
constexpr std::int16_t HighestFrequencyCode = 3;

bool IsFrequencyCode(std::int16_t code)
{
    return code >= LowestFrequencyCode && code <= HighestFrequencyCode;
}

// No title of its own: the program's title, as the toolkit gives it.
MessageBoxText FrequencyError(std::string text)
{
    return {"", std::move(text), MessageIcon::None};
}

}  // namespace

Form1Behaviour::Form1Behaviour(BaseInterface& base, BaseCommunications& comms, ProgramEnd& end, WindowView& view,
                               Desktop& desktop, std::function<Form2Behaviour&()> idWindow)
    : m_base(base), m_comms(comms), m_end(end), m_view(view), m_desktop(desktop), m_idWindow(std::move(idWindow))
{
}

void Form1Behaviour::LoadAndShow()
{
    Form_Load();
    if (!m_end.Ended())
        m_view.ShowWindow();
}

void Form1Behaviour::Click(std::string_view control)
{
    if (control == Command1)
        Command1_Click();
    else if (control == cmdStart)
        cmdStart_Click();
    else if (control == cmdStop)
        cmdStop_Click();
    else if (control == cmdGetVotes)
        cmdGetVotes_Click();
    else if (control == cmdSetFreq)
        cmdSetFreq_Click();
    else if (control == cmdLCD1)
        cmdLCD1_Click();
}

bool Form1Behaviour::CloseRequested(CloseOrigin origin)
{
    return origin == CloseOrigin::Program || m_view.WindowEnabled();
}

void Form1Behaviour::Form_Load()
{
    m_base.FindBase();  // the ID window finds the base again and reports a missing one

    // Loading the ID window runs its own Load handler first, which ends the
    // program when there is no base.
    m_idWindow().MakeVisible();
    if (m_end.Ended())
        return;

    m_base.StartPolling();
}

void Form1Behaviour::Command1_Click()
{
    m_view.SetText(Label1, m_base.FindBase() ? "True" : "False");
}

void Form1Behaviour::cmdStart_Click()
{
    m_base.StartPolling();
}

void Form1Behaviour::cmdStop_Click()
{
    m_comms.StopPolling();
}

void Form1Behaviour::cmdGetVotes_Click()
{
    // A count beyond 16 bits is taken as no count at all, as the ID window
    // takes it.
    const std::int16_t n = m_base.GetVotes().value_or(0);
    if (n <= 0) {
        m_view.SetText(lblID, "No Votes");
        m_view.SetText(lblVote, " ");
        return;
    }
    m_view.SetText(lblID, std::to_string(m_base.GetRemoteID(n)));
    m_view.SetText(lblVote, std::to_string(m_base.GetVote(n)));
}

void Form1Behaviour::cmdSetFreq_Click()
{
    std::int16_t first = FrequencyCode(txtfreq1);
    std::int16_t second = FrequencyCode(txtfreq2);
    if (!IsFrequencyCode(first)) {
        m_desktop.ShowMessageBox(FrequencyError("Error frequency must be integer between 0(=A) and 3(=D) "));
        first = 0;
    }
    if (!IsFrequencyCode(second)) {
        m_desktop.ShowMessageBox(FrequencyError("Error frequency must be integer between 0(=A) and 3(=D)"));
        second = 0;
    }
    m_base.SetFrequency(first, second);
}

std::int16_t Form1Behaviour::FrequencyCode(std::string_view box) const
{
    return TextToInt16(m_view.Text(box)).value_or(0);
}

void Form1Behaviour::cmdLCD1_Click()
{
    m_base.WriteLCD1(m_view.Text(txtLCD1));
}

}  // namespace ombrivote
