// The lesson strip on its own, for the desktop keys' test: shown on the
// display that DISPLAY names, each click it gives the teacher's window
// printed as "click CONTROL", a line "note TEXT" when the keys cannot be
// had, and "shown" once it is up. Ends after 50 s, or at SIGTERM.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <string>
#include <string_view>

#include "ui/lesson/lesson_strip_layout.h"
#include "ui/qt/qt_lesson_strip.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget teacher;
    ombrivote::QtLessonStrip strip(
        teacher,
        [](std::string_view control) {
            std::printf("click %.*s\n", static_cast<int>(control.size()), control.data());
            std::fflush(stdout);
        },
        [] { return false; });
    strip.Behaviour().Show();
    QTimer::singleShot(0, [&strip] {
        if (!strip.isVisible())
            return;
        const std::string note = strip.Text(ombrivote::lesson_strip::lblNote);
        if (!note.empty())
            std::printf("note %s\n", note.c_str());
        std::printf("shown\n");
        std::fflush(stdout);
    });
    QTimer::singleShot(50000, &app, &QApplication::quit);
    return app.exec();
}
