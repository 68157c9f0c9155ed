// ombrivote: the program for the Ombrivote base. Starts the toolkit with the
// start-up window Form1, whose Load handler opens the ID window and starts
// the base's polling. It reads no command line, environment or
// configuration and keeps no files.

#include <iostream>

#include <QApplication>

#include "link/api_usb_linux.h"
#include "program/program_end.h"
#include "ui/qt/qt_arguments.h"
#include "ui/qt/qt_id_windows.h"

int main()
{
    using namespace ombrivote;

    QtArguments arguments("ombrivote");
    QApplication app(arguments.argc, arguments.argv);

    API_USB::LinuxHidraw backend;
    ProcessEnd end;
    QtIdWindows program(backend, end);
    // A base that is plugged in but cannot be opened is named on standard
    // error, before the no-base message box.
    program.Stack().link.SetDiagnosticReporter(
        [](const std::string& line) { std::cerr << "ombrivote: " << line << '\n'; });

    // Without a base the ID window's Load handler shows its message and ends
    // the process, so neither window is shown.
    program.Start();
    return app.exec();
}
