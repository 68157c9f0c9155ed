// A close as the window system delivers it (a frame's close button,
// Alt+F4): a spontaneous close event.
#pragma once

#include <QtTest/qtestspontaneevent.h>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>

namespace ombrivote::testing {

// Delivers the close to `window` and, when it is accepted, hides the window
// as Qt's own handling of the window system's close does. True when it was.
inline bool WindowSystemClose(QWidget& window)
{
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    // Delivered as QTest delivers its input: sendEvent would clear the flag.
    QCoreApplication::instance()->notify(&window, &close);
    if (close.isAccepted())
        window.hide();
    return close.isAccepted();
}

}  // namespace ombrivote::testing
