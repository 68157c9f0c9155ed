// The windows that the teacher's window opens, in Win32: the lesson so far
// (O) and the export window (X, and from the lesson so far), each built from
// its layout, bound to its behaviour and loaded on the program's desktop,
// coming to the front each time it is opened.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

#include "lesson/lesson_model.h"
#include "ui/lesson/lesson_export.h"
#include "ui/lesson/lesson_export_behaviour.h"
#include "ui/lesson/lesson_export_layout.h"
#include "ui/lesson/lesson_so_far_behaviour.h"
#include "ui/lesson/lesson_so_far_layout.h"
#include "ui/lesson/lesson_window_behaviour.h"
#include "ui/win32/win32_desktop.h"
#include "ui/win32/win32_window.h"

namespace ombrivote {

class Win32LessonCompanions {
public:
    // `lesson` is the engine's, which `teacher` runs.
    Win32LessonCompanions(LessonWindowBehaviour& teacher, win32::Win32Desktop& desktop, const lesson::Lesson& lesson,
                          LessonExporter exporter, std::string fileStem)
        : m_desktop(desktop),
          m_exportView(LessonExportLayout()),
          m_export(m_exportView, desktop, std::move(exporter), std::move(fileStem)),
          m_soFarView(LessonSoFarLayout()),
          m_soFar(lesson, m_soFarView, [this] { ShowExport(); })
    {
        m_exportView.Bind(m_export);
        m_soFarView.Bind(m_soFar);
        desktop.AddWindow(m_soFarView);
        desktop.AddWindow(m_exportView);
        teacher.SetCompanions(
            [this] {
                m_soFar.Show();
                SetForegroundWindow(m_soFarView.Handle());
            },
            [this] { ShowExport(); });
    }
    ~Win32LessonCompanions()
    {
        m_desktop.RemoveWindow(m_exportView);
        m_desktop.RemoveWindow(m_soFarView);
    }
    Win32LessonCompanions(const Win32LessonCompanions&) = delete;
    Win32LessonCompanions& operator=(const Win32LessonCompanions&) = delete;

    win32::Win32Window& SoFarWindow() { return m_soFarView; }
    win32::Win32Window& ExportWindow() { return m_exportView; }
    LessonSoFarBehaviour& SoFar() { return m_soFar; }
    LessonExportBehaviour& Export() { return m_export; }

private:
    void ShowExport()
    {
        m_export.Show();
        SetForegroundWindow(m_exportView.Handle());
    }

    win32::Win32Desktop& m_desktop;
    win32::Win32Window m_exportView;
    LessonExportBehaviour m_export;
    win32::Win32Window m_soFarView;
    LessonSoFarBehaviour m_soFar;
};

}  // namespace ombrivote
