// Form1, the start-up window, as behaviour: its Load handler opens the ID
// window and starts polling; it is a test panel with one button per base
// operation. It is shown disabled and nothing enables it, so its handlers
// are bound to their buttons but no user can reach them. Toolkit-free: it
// sees its window through a WindowView built from Form1Layout().
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "ui/framework/window_events.h"

namespace ombrivote {

class BaseCommunications;
class BaseInterface;
class Desktop;
class Form2Behaviour;
class ProgramEnd;
class WindowView;

class Form1Behaviour final : public WindowEvents {
public:
    // `idWindow` gives the ID window, creating it on its first call.
    Form1Behaviour(BaseInterface& base, BaseCommunications& comms, ProgramEnd& end, WindowView& view, Desktop& desktop,
                   std::function<Form2Behaviour&()> idWindow);

    // What the toolkit does with the start-up window: runs the Load handler,
    // then shows the window, disabled, unless the program ended meanwhile.
    void LoadAndShow();

    // Event handlers.
    void Form_Load();
    void Command1_Click();
    void cmdStart_Click();
    void cmdStop_Click();
    void cmdGetVotes_Click();
    void cmdSetFreq_Click();
    void cmdLCD1_Click();

    // The buttons' clicks; the window has no timer.
    void Click(std::string_view control) override;
    void Timer(std::string_view) override {}
    // Closes from the window system are refused while the window is
    // disabled, as where disabling a window also disables its frame; the
    // program's own unloads go ahead.
    bool CloseRequested(CloseOrigin origin) override;

private:
    // A frequency box's code, or 0 when its text is no 16-bit number.
    std::int16_t FrequencyCode(std::string_view box) const;

    BaseInterface& m_base;
    BaseCommunications& m_comms;
    ProgramEnd& m_end;
    WindowView& m_view;
    Desktop& m_desktop;
    std::function<Form2Behaviour&()> m_idWindow;
};

}  // namespace ombrivote
