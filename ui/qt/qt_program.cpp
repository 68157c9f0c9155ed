/*
 * Builds the pump first, then the stack on it, then both windows on the stack.
 */
#include "ui/qt/qt_program.h"

namespace ombrivote {

QtProgram::QtProgram(API_USB::Backend& backend, ProgramEnd& end)
    : m_pump(end),
      m_stack(backend, m_pump),
      m_form2(m_stack.api, m_stack.comms, m_pump, end),
      m_form1(m_stack.api, m_stack.comms, end, m_form2)
{
}

}  // namespace ombrivote
