// The program's two windows in Win32 on a HID backend: the link and protocol
// objects of the run on the program's one event pump, the ID window Form2
// and the start-up window Form1 built from their layouts, bound to their
// behaviour, and the message loop. The Qt side (qt_id_windows.h) has the
// same shape, and makes both windows at start for the same reason: making a
// window is not loading it (the ID window's Load handler runs when Form1's
// Load handler first makes it visible), so nothing that the user or the
// base sees depends on when the window is made, and every object of the run
// has one owner, here.
#pragma once

#include "link/api_usb.h"
#include "program/base_stack.h"
#include "program/program_end.h"
#include "ui/id_window/form1_behaviour.h"
#include "ui/id_window/form2_behaviour.h"
#include "ui/win32/win32_desktop.h"
#include "ui/win32/win32_event_pump.h"
#include "ui/win32/win32_window.h"

namespace ombrivote::win32 {

class Win32IdWindows {
public:
    // Creates both windows, hidden; nothing reaches the base yet. The
    // protocol's waits go through the program's own pump, or through
    // `waits` where one is given (a benchmark's spinning pause).
    Win32IdWindows(API_USB::Backend& backend, ProgramEnd& end, EventPump* waits = nullptr);
    ~Win32IdWindows();
    Win32IdWindows(const Win32IdWindows&) = delete;
    Win32IdWindows& operator=(const Win32IdWindows&) = delete;

    // What the toolkit does at start: Form1's Load handler (which opens the
    // ID window, or ends the program when no base is found), then Form1
    // shown, disabled, with the ID window raised above it.
    void Start();

    // The message loop until WM_QUIT. The real program never gets there: it
    // ends from the ID window.
    static int RunMessageLoop();

    Win32Window& IdWindowView() { return m_form2View; }
    Win32Window& StartupWindowView() { return m_form1View; }
    Form2Behaviour& IdWindow() { return m_form2; }
    Form1Behaviour& StartupWindow() { return m_form1; }
    Win32Desktop& Desktop() { return m_desktop; }
    Win32EventPump& Pump() { return m_pump; }
    BaseStack& Stack() { return m_stack; }

    // The common controls of version 6 and the 1 ms timer resolution, before
    // any window or timer exists; once per process (every program of
    // windows calls it).
    static bool PrepareSystem();

private:
    bool m_systemPrepared = PrepareSystem();
    Win32EventPump m_pump;
    EventPump& m_waits;
    BaseStack m_stack;
    Win32Desktop m_desktop;
    // Created in the order the toolkit loads them: the start-up window first.
    Win32Window m_form1View;
    Win32Window m_form2View;
    Form2Behaviour m_form2;
    Form1Behaviour m_form1;
};

}  // namespace ombrivote::win32
