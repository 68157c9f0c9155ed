/*
 * Shows modal message boxes and file dialogs, and hands out the application's other windows as
 * objects that can be closed. Both kinds of dialog live on the stack of their call and go through
 * Run, which blocks in a nested event loop until the user answers or the stop predicate turns
 * true. Strings and filters are converted to Qt's types on the way in and the chosen path back on
 * the way out.
 */
#include "ui/qt/qt_desktop.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "ui/framework/window_view.h"

namespace ombrivote {

namespace {

// A top-level widget, closed as the program's own close (not spontaneous).
class QtLoadedWindow final : public LoadedWindow {
public:
    explicit QtLoadedWindow(QWidget* window) : m_window(window) {}
    void Unload() override
    {
        if (m_window)
            m_window->close();
    }

private:
    // Turns null when the widget is destroyed, so an Unload that comes after that does nothing.
    QPointer<QWidget> m_window;
};

}  // namespace

void QtDesktop::ShowMessageBox(const MessageBoxText& box)
{
    const QString title =
        box.title.empty() ? QGuiApplication::applicationDisplayName() : QString::fromStdString(box.title);
    const QMessageBox::Icon icon = box.icon == MessageIcon::Information ? QMessageBox::Information
                                   : box.icon == MessageIcon::Warning   ? QMessageBox::Warning
                                                                        : QMessageBox::NoIcon;
    // No parent: a child of a disabled window would be disabled with it.
    QMessageBox shown(icon, title, QString::fromStdString(box.text), QMessageBox::Ok);
    Run(shown);
}

int QtDesktop::Run(QDialog& dialog) const
{
    // A local timer, fired by the loop inside exec, so it cannot outlive the dialog it rejects.
    // Without a predicate it never starts.
    QTimer stopWatch;
    if (m_stopRequested) {
        QObject::connect(&stopWatch, &QTimer::timeout, &dialog, [this, &dialog] {
            if (m_stopRequested())
                dialog.reject();
        });
        stopWatch.start(200);
    }
    return dialog.exec();
}

std::optional<std::string> QtDesktop::ChooseFile(const FileDialog& dialog)
{
    // "Spreadsheet (CSV) (*.csv)", one per line, as QFileDialog takes them.
    QStringList filters;
    for (const FileFilter& filter : dialog.filters) {
        QStringList patterns;
        for (const std::string& pattern : filter.patterns)
            patterns << QString::fromStdString(pattern);
        // The name "Text" with the patterns "*.txt" and "*.log" gives "Text (*.txt *.log)".
        filters << QString::fromStdString(filter.name) + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
                       + QLatin1Char(')');
    }
    const bool save = dialog.purpose == FileDialog::Purpose::Save;
    // Over the window it was asked from.
    QFileDialog shown(QApplication::activeWindow(), QString::fromStdString(dialog.title),
                      QString::fromStdString(dialog.folder));
    shown.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets the user name a file that does not exist yet, which saving needs.
    shown.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!filters.isEmpty())
        shown.setNameFilters(filters);
    if (save) {
        shown.setDefaultSuffix(QString::fromStdString(dialog.defaultSuffix));
        if (!dialog.fileName.empty())
            shown.selectFile(QString::fromStdString(dialog.fileName));
    }
    // A stop request rejects the dialog, so the caller gets the same empty result as from Cancel.
    if (Run(shown) != QDialog::Accepted || shown.selectedFiles().isEmpty())
        return std::nullopt;
    return shown.selectedFiles().constFirst().toStdString();
}

std::vector<std::shared_ptr<LoadedWindow>> QtDesktop::LoadedWindowsOtherThan(const WindowView& window)
{
    // A cast across to the widget side of the same object. If the view is no widget it gives null,
    // and no window is left out.
    const auto* self = dynamic_cast<const QWidget*>(&window);
    std::vector<std::shared_ptr<LoadedWindow>> others;
    // Qt lists hidden top-level widgets here too.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != self)
            others.push_back(std::make_shared<QtLoadedWindow>(widget));
    }
    return others;
}

}  // namespace ombrivote
