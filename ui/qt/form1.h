// Form1, the start-up window and test panel, in Qt: the window built from
// Form1Layout() with its behaviour (Form1Behaviour) bound to it. It is shown
// disabled, drawn as if enabled, and takes no input.
#pragma once

#include "ui/id_window/form1_behaviour.h"
#include "ui/qt/qt_desktop.h"
#include "ui/qt/qt_window.h"

namespace ombrivote {

class BaseCommunications;
class BaseInterface;
class Form2;
class ProgramEnd;

class Form1 : public QtWindow {
    Q_OBJECT

public:
    // `idWindow`, made before this window, is the one its Load handler
    // makes visible; it outlives this window.
    Form1(BaseInterface& base, BaseCommunications& comms, ProgramEnd& end, Form2& idWindow, QWidget* parent = nullptr);

    // The Load handler, then the window shown unless the program ended.
    void LoadAndShow() { m_behaviour.LoadAndShow(); }

    // Event handlers (see Form1Behaviour).
    void Form_Load() { m_behaviour.Form_Load(); }
    void Command1_Click() { m_behaviour.Command1_Click(); }
    void cmdStart_Click() { m_behaviour.cmdStart_Click(); }
    void cmdStop_Click() { m_behaviour.cmdStop_Click(); }
    void cmdGetVotes_Click() { m_behaviour.cmdGetVotes_Click(); }
    void cmdSetFreq_Click() { m_behaviour.cmdSetFreq_Click(); }
    void cmdLCD1_Click() { m_behaviour.cmdLCD1_Click(); }

    Form2& IdWindow() const { return m_form2; }

private:
    Form2& m_form2;
    QtDesktop m_desktop;
    Form1Behaviour m_behaviour;
};

}  // namespace ombrivote
