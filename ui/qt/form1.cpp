#include "ui/qt/form1.h"

#include "ui/form1_layout.h"
#include "ui/qt/form2.h"

namespace ombrivote {

Form1::Form1(BaseInterface& base, BaseCommunications& comms, ProgramEnd& end, QWidget* parent)
    : QtWindow(Form1Layout(), parent),
      m_base(base),
      m_comms(comms),
      m_end(end),
      m_behaviour(base, comms, end, *this, m_desktop, [this]() -> Form2Behaviour& { return LoadedIdWindow(); })
{
    Bind(m_behaviour);
}

Form1::~Form1() = default;

Form2Behaviour& Form1::LoadedIdWindow()
{
    if (!m_form2)
        m_form2 = std::make_unique<Form2>(m_base, m_comms, m_end);
    return m_form2->Behaviour();
}

}  // namespace ombrivote
