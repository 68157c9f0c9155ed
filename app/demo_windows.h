// The demo's windows: the program's two and the virtual base. Closing the
// virtual base ends the demo as closing the ID window does (the ID window's
// own close runs): without it nothing can vote, and nothing opens it again.
#pragma once

#include "app/base_stack.h"
#include "ui/qt/virtual_base_window.h"
#include "ui/qt/form1.h"
#include "ui/qt/form2.h"

namespace ombrivote {

struct DemoWindows {
    DemoWindows(BaseStack& stack, sim::SimulatedBase& base, ProgramEnd& end)
        : form1(stack.api, stack.comms, end),
          virtualBase(base, [this] {
              if (Form2* idWindow = form1.IdWindow())
                  idWindow->close();
          })
    {
    }

    Form1 form1;
    sim::VirtualBaseWindow virtualBase;
};

}  // namespace ombrivote
