// The program's two windows in Qt on a HID backend: the link and protocol
// objects of the run on the program's one event pump, the ID window Form2
// and the start-up window Form1. The Win32 side (win32_id_windows.h) has the
// same shape.
//
// Both windows are made at start, hidden, and live as long as the program.
// Making a window is not loading it: the ID window's Load handler runs when
// Form1's Load handler first makes it visible, as the toolkit loads a window
// on its first show, so nothing that the user or the base sees depends on
// when the window object is made. Made at start, every object of the run has
// one owner, here, and goes in the reverse order of its making.
#pragma once

#include "link/api_usb.h"
#include "program/base_stack.h"
#include "program/program_end.h"
#include "ui/qt/form1.h"
#include "ui/qt/form2.h"
#include "ui/qt/qt_event_pump.h"

namespace ombrivote {

class QtIdWindows {
public:
    // Creates both windows, hidden; nothing reaches the base yet. Needs the
    // QApplication.
    QtIdWindows(API_USB::Backend& backend, ProgramEnd& end);
    QtIdWindows(const QtIdWindows&) = delete;
    QtIdWindows& operator=(const QtIdWindows&) = delete;

    // What the toolkit does at start: Form1's Load handler (which opens the
    // ID window, or ends the program when no base is found), then Form1
    // shown, disabled, with the ID window raised above it and active.
    void Start();

    Form2& IdWindow() { return m_form2; }
    Form1& StartupWindow() { return m_form1; }
    QtEventPump& Pump() { return m_pump; }
    BaseStack& Stack() { return m_stack; }

private:
    QtEventPump m_pump;
    BaseStack m_stack;
    // The ID window first: the start-up window refers to it.
    Form2 m_form2;
    Form1 m_form1;
};

}  // namespace ombrivote
