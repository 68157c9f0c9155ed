// Form2, the ID window, in Qt: the window built from Form2Layout() with its
// behaviour (Form2Behaviour) bound to it.
#pragma once

#include "ui/id_window/form2_behaviour.h"
#include "ui/qt/qt_desktop.h"
#include "ui/qt/qt_window.h"

namespace ombrivote {

class BaseCommunications;
class BaseInterface;
class EventPump;
class ProgramEnd;

class Form2 : public QtWindow {
    Q_OBJECT

public:
    // The window is created unloaded and hidden; nothing reaches the base
    // until MakeVisible. Its handlers deliver pending events through `pump`,
    // the program's one pump, which the base's waits use as well.
    Form2(BaseInterface& base, BaseCommunications& comms, EventPump& pump, ProgramEnd& end, QWidget* parent = nullptr);

    // See Form2Behaviour: the first call loads the window (which may end
    // the program), then it is shown, centred on the screen.
    void MakeVisible() { m_behaviour.MakeVisible(); }
    // The Terminate handler, once; its owner calls it while the base objects
    // still exist (never from a destructor).
    void Release() { m_behaviour.Release(); }

    Form2Behaviour& Behaviour() { return m_behaviour; }

private:
    QtDesktop m_desktop;
    Form2Behaviour m_behaviour;
};

}  // namespace ombrivote
