// The export window as behaviour: each export asks where to save it through
// the system's file dialog (a Canvas export first asks for the gradebook
// downloaded from Canvas), has the program's exporter write it, and says
// where it went or why it failed, in the window and, for a failure, in a
// message box. Keys: R results, S scores, M Moodle, C Canvas, Esc closes.
// Toolkit-free: it sees its window through a WindowView built from
// LessonExportLayout().
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/framework/window_events.h"
#include "ui/lesson/lesson_export.h"

namespace ombrivote {

class Desktop;
class WindowView;

class LessonExportBehaviour final : public WindowEvents {
public:
    // `fileStem`: the start of the names offered ("7B Physics 2026-12-24 09-30").
    LessonExportBehaviour(WindowView& view, Desktop& desktop, LessonExporter exporter, std::string fileStem);

    // Shows the window (from the teacher's windows' Export…).
    void Show();
    // Runs one export from its file dialogs to its outcome.
    void Export(ExportKind kind);

    void Click(std::string_view control) override;
    void Timer(std::string_view timer) override { (void)timer; }
    bool KeyPressed(const KeyPress& key) override;
    bool CloseRequested(CloseOrigin origin) override;

private:
    // The next dialogs start in the folder of the file chosen.
    void Remember(const std::string& file);
    static std::string SaveTitle(ExportKind kind);
    std::string Failure(const ExportRequest& request, const ExportOutcome& outcome) const;
    std::string Success(const ExportRequest& request, const ExportOutcome& outcome) const;

    WindowView& m_view;
    Desktop& m_desktop;
    LessonExporter m_exporter;
    std::string m_fileStem;
    std::string m_folder;      // where the file dialogs start; empty: the toolkit's choice
    bool m_exporting = false;  // a dialog of an export is shown
};

}  // namespace ombrivote
