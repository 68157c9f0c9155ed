/*
 * Builds the Qt window from its layout and connects the behaviour to it.
 */
#include "ui/qt/form1.h"

#include "ui/id_window/form1_layout.h"
#include "ui/qt/form2.h"

namespace ombrivote {

// The behaviour gets a callable that asks m_form2 for its behaviour at each call.
Form1::Form1(BaseInterface& base, BaseCommunications& comms, ProgramEnd& end, Form2& idWindow, QWidget* parent)
    : QtWindow(Form1Layout(), parent),
      m_form2(idWindow),
      m_behaviour(base, comms, end, *this, m_desktop, [this]() -> Form2Behaviour& { return m_form2.Behaviour(); })
{
    Bind(m_behaviour);
}

}  // namespace ombrivote
