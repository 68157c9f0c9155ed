#include "ui/win32/win32_id_windows.h"

#include <commctrl.h>

#include "ui/id_window/form1_layout.h"
#include "ui/id_window/form2_layout.h"

namespace ombrivote::win32 {

bool Win32IdWindows::PrepareSystem()
{
    // The manifest asks for the common controls of version 6, so that the
    // controls take the system's visual style.
    static const bool done = [] {
        INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        PreciseTimer::UseMillisecondResolution();
        return true;
    }();
    return done;
}

Win32IdWindows::Win32IdWindows(API_USB::Backend& backend, ProgramEnd& end, EventPump* waits)
    : m_pump(end),
      m_waits(waits ? *waits : m_pump),
      m_stack(backend, m_waits),
      m_desktop(Win32Desktop::ProgramTitle()),
      m_form1View(Form1Layout()),
      m_form2View(Form2Layout()),
      m_form2(m_stack.api, m_stack.comms, m_waits, end, m_form2View, m_desktop),
      m_form1(m_stack.api, m_stack.comms, end, m_form1View, m_desktop, [this]() -> Form2Behaviour& { return m_form2; })
{
    m_form1View.Bind(m_form1);
    m_form2View.Bind(m_form2);
    m_desktop.AddWindow(m_form1View);
    m_desktop.AddWindow(m_form2View);
}

Win32IdWindows::~Win32IdWindows()
{
    m_desktop.RemoveWindow(m_form2View);
    m_desktop.RemoveWindow(m_form1View);
}

void Win32IdWindows::Start()
{
    m_form1.LoadAndShow();
    // Form1 was shown last and cannot be activated; the ID window is the
    // one to work with.
    if (IsWindowVisible(m_form2View.Handle()))
        SetForegroundWindow(m_form2View.Handle());
}

int Win32IdWindows::RunMessageLoop()
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DeliverMessage(message);
    return static_cast<int>(message.wParam);
}

}  // namespace ombrivote::win32
