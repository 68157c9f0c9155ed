// Form2, the ID window, as behaviour: polls the base every 200 ms, shows the
// ID code and answer letter of the latest remote that voted for 9 seconds,
// echoes them on the base's LCD, and ends the program when it is closed.
// Toolkit-free: it sees its window through a WindowView built from
// Form2Layout() and gets the window's events as WindowEvents.
#pragma once

#include <string>
#include <string_view>

#include "ui/framework/window_events.h"

namespace ombrivote {

class BaseCommunications;
class BaseInterface;
class Desktop;
class EventPump;
class ProgramEnd;
class WindowView;

class Form2Behaviour final : public WindowEvents {
public:
    // The window starts unloaded and hidden; nothing reaches the base until
    // MakeVisible.
    Form2Behaviour(BaseInterface& base, BaseCommunications& comms, EventPump& pump, ProgramEnd& end, WindowView& view,
                   Desktop& desktop);

    // Makes the window visible: the first call loads it (the Load handler,
    // which may end the program when no base is found; then the window is
    // not shown), then the window is shown.
    void MakeVisible();

    // Writes the idle prompt to the LCD and clears the shown vote.
    void Reset_LCD();

    // The release of the window object: runs the Terminate handler once, for
    // a window that was loaded and has not ended the program. Its owner calls
    // it while the base objects still exist (never from a destructor). The
    // program itself never gets here, since closing this window ends the
    // program.
    void Release();

    // The text of lblVote for answer code 0..6; empty for any other code,
    // which has no entry.
    static std::string VoteLetter(int answerCode);

    // The window's events: the check box, the two timers, the close.
    void Click(std::string_view control) override;
    void Timer(std::string_view timer) override;
    bool CloseRequested(CloseOrigin origin) override;

private:
    bool Ended() const;

    // Event handlers, named after their control and event.
    void Form_Load();
    void Form_Unload(int& cancel);
    void Form_Terminate();
    void Timer1_Timer();
    void tmrShowID_Timer();
    void ckLCD_Click();
    void ShowLatestVote();

    // The vote shown, echoed on the LCD from the captions.
    void EchoVoteOnLcd();

    BaseInterface& m_base;
    BaseCommunications& m_comms;
    EventPump& m_pump;
    ProgramEnd& m_end;
    WindowView& m_view;
    Desktop& m_desktop;

    bool m_loaded = false;
    bool m_released = false;
};

}  // namespace ombrivote
