// The windows that the teacher's window opens, in Qt: the lesson so far (O)
// and the export window (X, and from the lesson so far), each built from its
// layout and bound to its behaviour, coming to the front each time it is
// opened. Closed with the teacher's window, so that the program ends with it.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include <QObject>

#include "lesson/lesson_model.h"
#include "ui/lesson/lesson_export.h"
#include "ui/lesson/lesson_export_behaviour.h"
#include "ui/lesson/lesson_so_far_behaviour.h"
#include "ui/qt/qt_desktop.h"
#include "ui/qt/qt_window.h"

namespace ombrivote {

class QtLessonWindow;

class QtLessonCompanions : public QObject {
public:
    // `lesson` is the engine's, which the teacher's window runs.
    QtLessonCompanions(QtLessonWindow& teacher, const lesson::Lesson& lesson, LessonExporter exporter,
                       std::string fileStem);

    QtWindow& SoFarWindow() { return m_soFarView; }
    QtWindow& ExportWindow() { return m_exportView; }
    LessonSoFarBehaviour& SoFar() { return m_soFar; }
    LessonExportBehaviour& Export() { return m_export; }
    // Their boxes and dialogs close once `stopRequested` is true, as
    // QtDesktop::CloseOnStop says.
    void CloseBoxesOnStop(std::function<bool()> stopRequested) { m_desktop.CloseOnStop(std::move(stopRequested)); }

private:
    // Shows a window's behaviour, then brings the window to the front.
    static void Raise(QtWindow& window);

protected:
    // The teacher's window hidden at the lesson's end: these close too.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QtLessonWindow& m_teacher;
    QtDesktop m_desktop;
    QtWindow m_exportView;
    LessonExportBehaviour m_export;
    QtWindow m_soFarView;
    LessonSoFarBehaviour m_soFar;
};

}  // namespace ombrivote
