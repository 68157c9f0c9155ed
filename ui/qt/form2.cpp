/*
 * Builds the Qt window from its layout and connects the behaviour to it.
 */
#include "ui/qt/form2.h"

#include "ui/id_window/form2_layout.h"

namespace ombrivote {

Form2::Form2(BaseInterface& base, BaseCommunications& comms, EventPump& pump, ProgramEnd& end, QWidget* parent)
    : QtWindow(Form2Layout(), parent), m_behaviour(base, comms, pump, end, *this, m_desktop)
{
    // Done in the body, because m_behaviour is constructed only after the QtWindow base.
    Bind(m_behaviour);
}

}  // namespace ombrivote
