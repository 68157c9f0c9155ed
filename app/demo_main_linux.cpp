// ombrivote-demo: the program's two windows against a simulated base in the
// same process, with a third window, the virtual base, that shows the base's
// LCD and state and offers a few remotes to vote with. A vote pressed there
// reaches the ID window through the program's own polling.

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "program/program_end.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "ui/qt/qt_arguments.h"
#include "ui/qt/qt_demo_windows.h"

int main()
{
    using namespace ombrivote;

    QtArguments arguments("ombrivote-demo");
    QApplication app(arguments.argc, arguments.argv);

    sim::SimulatedBase base;
    sim::SimulatedHidBus bus;
    bus.AddBase(base);

    ProcessEnd end;

    // The three windows side by side where the screen allows: the test
    // panel at the top left, the virtual base at the top right, the ID
    // window centred by itself and raised above the panel's empty corner.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    constexpr int Margin = 8;

    DemoWindows windows(bus, base, end);
    Form1& form1 = windows.program.StartupWindow();
    VirtualBaseWindow& virtualBase = windows.virtualBase;

    // Shown first, so that it shows the start-up's commands as they arrive.
    virtualBase.move(screen.right() - virtualBase.frameGeometry().width() - Margin, screen.top() + Margin);
    virtualBase.show();

    form1.move(screen.topLeft() + QPoint(Margin, Margin));
    windows.program.Start();
    return app.exec();
}
