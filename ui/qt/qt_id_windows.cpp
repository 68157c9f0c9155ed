#include "ui/qt/qt_id_windows.h"

namespace ombrivote {

QtIdWindows::QtIdWindows(API_USB::Backend& backend, ProgramEnd& end)
    : m_pump(end),
      m_stack(backend, m_pump),
      m_form2(m_stack.api, m_stack.comms, m_pump, end),
      m_form1(m_stack.api, m_stack.comms, end, m_form2)
{
}

void QtIdWindows::Start()
{
    m_form1.LoadAndShow();
    // Form1 was shown last and cannot take the keyboard; the ID window is
    // the one to work with (Space ticks its check box).
    if (m_form2.isVisible()) {
        m_form2.raise();
        m_form2.activateWindow();
    }
}

}  // namespace ombrivote
