/*
 * Runs an export from a click or a key to the sentence that says what came of it. Both ways in
 * meet in Export, which asks for the files, hands the request to the exporter and turns its
 * outcome into words through Failure or Success. The folder of the last chosen file is shared
 * between exports, so each dialog opens where the previous one ended. One flag keeps a second
 * export from starting while the first still asks or writes.
 */
#include "ui/lesson/lesson_export_behaviour.h"

#include <utility>

#include "ui/framework/desktop.h"
#include "ui/framework/translation.h"
#include "ui/framework/window_view.h"
#include "ui/lesson/lesson_boxes.h"
#include "ui/lesson/lesson_export_layout.h"

namespace ombrivote {

namespace {

using namespace lesson_export;
using Fault = ExportOutcome::Fault;

std::string T(std::string_view text)
{
    return Translate(LessonExportLayout().name, text);
}

// The name and the folder of a chosen file, on either system.
std::size_t NameStart(const std::string& file)
{
    // Both separators count, whichever comes last: "C:\x\a.csv" gives 5, the place of "a". A bare
    // file name gives 0, so the whole text is the name.
    const std::size_t slash = file.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

std::string Joined(const std::vector<std::string>& items, std::string_view between = ", ")
{
    std::string text;
    // The separator goes in front of an item only once there is text, so the list neither starts
    // nor ends with one; an empty list gives an empty text.
    for (const std::string& item : items)
        text += (text.empty() ? "" : std::string(between)) + item;
    return text;
}

// The window's button of each format it offers.
constexpr std::pair<std::string_view, ExportKind> Buttons[] = {
    {btnResults, ExportKind::Results},
    {btnScores, ExportKind::Scores},
    {btnMoodle, ExportKind::Moodle},
    {btnCanvas, ExportKind::Canvas},
};

std::string Counted(int count, std::string_view one, std::string_view many)
{
    // Only exactly 1 takes the singular; 0 takes the plural, as in "0 pupils".
    return WithArguments(count == 1 ? T(one) : T(many), {std::to_string(count)});
}

}  // namespace

LessonExportBehaviour::LessonExportBehaviour(WindowView& view, Desktop& desktop, LessonExporter exporter,
                                             std::string fileStem)
    : m_view(view), m_desktop(desktop), m_exporter(std::move(exporter)), m_fileStem(std::move(fileStem))
{
}

void LessonExportBehaviour::Show()
{
    m_view.ShowWindow();
}

void LessonExportBehaviour::Click(std::string_view control)
{
    // The table decides which buttons export, so a new button needs a row there as well as a place
    // in the layout.
    for (const auto& [button, kind] : Buttons)
        if (control == button)
            return Export(kind);
    if (control == btnClose)
        m_view.HideWindow();
}

bool LessonExportBehaviour::KeyPressed(const KeyPress& key)
{
    if (key.key == KeyPress::Named::Escape) {
        m_view.HideWindow();
        return true;
    }
    if (key.key != KeyPress::Named::Letter)
        return false;
    for (const classroom::ExportFormatInfo& format : classroom::ExportFormats) {
        // A letter of 0 marks a format without a key in this window; it is skipped before the
        // comparison, so a key event whose letter is 0 can't start it.
        if (format.windowLetter == 0 || format.windowLetter != key.letter)
            continue;
        // A key held down exports once: its repeats are still reported as handled, but start
        // nothing.
        if (!key.repeat)
            Export(format.format);
        return true;
    }
    return false;
}

bool LessonExportBehaviour::CloseRequested(CloseOrigin origin)
{
    (void)origin;
    return true;
}

void LessonExportBehaviour::Remember(const std::string& file)
{
    // The separator stays on the folder: "/home/a/x.csv" leaves "/home/a/". A bare name leaves it
    // empty, and the toolkit chooses again.
    m_folder = file.substr(0, NameStart(file));
}

void LessonExportBehaviour::Export(ExportKind kind)
{
    // A key that comes while a dialog is shown starts no second export.
    if (m_exporting)
        return;
    // Set before the first dialog opens and cleared on the cancelled path as well as after the
    // exporter; a way out that left it set would block every later export.
    m_exporting = true;
    ExportRequest request{kind, {}, {}};
    const FileFilter csv{T("Spreadsheet (CSV)"), {"*.csv"}};
    const FileFilter every{T("Every file"), {"*"}};
    const classroom::ExportFormatInfo& format = classroom::InfoOf(kind);
    std::string offered = m_fileStem + std::string(format.suffix);
    // Only a format that fills in a gradebook asks for one first. Its answer also sets the folder
    // and the name that the save dialog offers.
    if (format.gradebook) {
        const std::optional<std::string> gradebook =
            m_desktop.ChooseFile({FileDialog::Purpose::Open,
                                  T("Open the gradebook downloaded from Canvas"),
                                  {csv, every},
                                  m_folder,
                                  {},
                                  {}});
        if (gradebook) {
            request.gradebook = *gradebook;
            Remember(*gradebook);
            // Beside the downloaded one, under a name of its own.
            std::string name = gradebook->substr(NameStart(*gradebook));
            // Drops the last extension only: "grades.7B.csv" becomes "grades.7B". A name whose
            // only dot comes first, such as ".csv", is kept whole, as nothing would be left of it.
            if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
                name.erase(dot);
            // With "grades.csv" chosen, the offer is "grades", a space, then the lesson's stem and
            // the format's suffix, so it differs from the downloaded file's name.
            offered = name + " " + offered;
        }
    }
    std::optional<std::string> output;
    // A cancelled gradebook dialog leaves the request's gradebook empty, so the save dialog is not
    // shown and the export ends below as cancelled.
    if (!format.gradebook || !request.gradebook.empty())
        output =
            m_desktop.ChooseFile({FileDialog::Purpose::Save, SaveTitle(kind), {csv, every}, m_folder, offered, "csv"});
    if (!output) {
        m_view.SetText(lblOutcome, T("Nothing was exported."));
        m_exporting = false;
        return;
    }
    request.output = *output;
    // Remembered before the exporter runs, so the next dialog opens in this folder even if the
    // writing fails.
    Remember(*output);

    const ExportOutcome outcome = m_exporter(request);
    m_exporting = false;
    if (outcome.fault != Fault::None) {
        // The same words go into the window and the box, so the reason can still be read once the
        // box is closed.
        const std::string why = Failure(request, outcome);
        m_view.SetText(lblOutcome, why);
        m_desktop.ShowMessageBox(LessonWarning(why));
        return;
    }
    m_view.SetText(lblOutcome, Success(request, outcome));
}

std::string LessonExportBehaviour::SaveTitle(ExportKind kind)
{
    // The switch has no default, so a compiler that warns about unhandled enumerators points here
    // when a format is added. Formats without a title fall out to the empty text.
    switch (kind) {
    case ExportKind::Results:
        return T("Save the results per question");
    case ExportKind::Scores:
        return T("Save the scores per pupil");
    case ExportKind::Moodle:
        return T("Save the grades for Moodle");
    case ExportKind::Canvas:
        return T("Save the Canvas gradebook with this lesson's grades");
    case ExportKind::Json:
        return T("Save the whole lesson");
    // The command line's only: the window has no button for them.
    case ExportKind::Aiken:
    case ExportKind::Gift:
    case ExportKind::Gradebook:
    case ExportKind::Report:
    case ExportKind::Pairs:
        break;
    }
    return {};
}

std::string LessonExportBehaviour::Failure(const ExportRequest& request, const ExportOutcome& outcome) const
{
    // Gives the reason as one text; Fault::None has none and yields an empty text, so the caller
    // tests for it first.
    switch (outcome.fault) {
    case Fault::None:
        break;
    case Fault::Anonymous:
        return T("Nothing was saved: this lesson is anonymous, so it has no pupils to grade.");
    case Fault::IsTheLessonFile:
        return WithArguments(T("Nothing was saved: %1 is the lesson file itself. Choose another name."),
                             {request.output});
    case Fault::GradebookUnread:
        return WithArguments(T("Nothing was saved: the gradebook %1 could not be read (%2)."),
                             {request.gradebook, outcome.cause});
    case Fault::GradebookNotCanvas:
        // The line number is told only when it is above 0; otherwise the cause stands alone in the
        // brackets.
        return outcome.line > 0
                   ? WithArguments(T("Nothing was saved: %1 is not a gradebook downloaded from Canvas (line %2: %3)."),
                                   {request.gradebook, std::to_string(outcome.line), outcome.cause})
                   : WithArguments(T("Nothing was saved: %1 is not a gradebook downloaded from Canvas (%2)."),
                                   {request.gradebook, outcome.cause});
    case Fault::NotWritten:
        return WithArguments(T("Nothing was saved: %1 could not be written (%2). Any file of that name is as it was."),
                             {request.output, outcome.cause});
    }
    return {};
}

std::string LessonExportBehaviour::Success(const ExportRequest& request, const ExportOutcome& outcome) const
{
    std::string text;
    // The first sentence says where the file went and depends on the format. The remarks after it
    // depend on what the outcome holds, and each starts with its own space.
    switch (request.kind) {
    case ExportKind::Results:
        text = WithArguments(T("The results per question were saved in %1."), {request.output});
        break;
    case ExportKind::Scores:
        text = WithArguments(T("The scores per pupil were saved in %1."), {request.output});
        break;
    case ExportKind::Moodle:
        text = WithArguments(T("The grades for Moodle were saved in %1."), {request.output});
        break;
    case ExportKind::Canvas:
        text = WithArguments(T("The gradebook with this lesson's grades was saved in %1, ready for Canvas's "
                               "import (Grades, Import)."),
                             {request.output});
        break;
    case ExportKind::Json:
        text = WithArguments(T("The whole lesson was saved in %1."), {request.output});
        break;
    case ExportKind::Aiken:
    case ExportKind::Gift:
    case ExportKind::Gradebook:
    case ExportKind::Report:
    case ExportKind::Pairs:
        break;
    }
    // Each column is named with its count, so a column "ID" with 12 pupils and a column "Email"
    // with 1 give "ID (12 pupils), Email (1 pupil)".
    if (!outcome.matchedBy.empty()) {
        std::vector<std::string> columns;
        for (const ExportOutcome::Matched& matched : outcome.matchedBy)
            columns.push_back(
                WithArguments(T("%1 (%2)"), {matched.column, Counted(matched.pupils, "%1 pupil", "%1 pupils")}));
        text += " " + WithArguments(T("Pupils were found by %1."), {Joined(columns)});
    } else if (request.kind == ExportKind::Canvas) {
        // Told only for Canvas, since an empty list of columns says nothing about a format that
        // does no matching.
        text += " " + T("No pupil of the lesson was found in the gradebook.");
    }
    if (outcome.withoutNumber > 0)
        text += " "
                + Counted(outcome.withoutNumber, "%1 pupil was left out: the roster gives no student ID and no email.",
                          "%1 pupils were left out: the roster gives them no student ID and no email.");
    if (outcome.notOnRoster > 0)
        text += " "
                + Counted(outcome.notOnRoster,
                          "%1 remote not on the roster was left out: add it to the roster to grade it.",
                          "%1 remotes not on the roster were left out: add them to the roster to grade them.");
    // A semicolon separates these entries, so they stay apart even where a pupil's entry has a
    // comma in it.
    if (!outcome.notInGradebook.empty())
        text +=
            " " + WithArguments(T("Not in the gradebook, so left out: %1."), {Joined(outcome.notInGradebook, "; ")});
    if (!outcome.onSeveralRows.empty())
        text += " "
                + WithArguments(T("Left out, as the gradebook has several students for them: %1."),
                                {Joined(outcome.onSeveralRows, "; ")});
    if (!outcome.notWindows1252.empty())
        text += " "
                + WithArguments(T("The gradebook was in Windows-1252, which cannot hold \"%1\", so it was saved in "
                                  "UTF-8, which Canvas and Excel read."),
                                {outcome.notWindows1252});
    return text;
}

}  // namespace ombrivote
