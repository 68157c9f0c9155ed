// QtDesktop's file dialogs: what the dialog is asked to show, and what comes
// back when the user chooses or cancels.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "ui/qt/qt_desktop.h"

namespace ombrivote {
namespace {

// Whether the dialog has listed its folder: it reads folders in a thread of
// its own and sets its file name box again once it has, so an answer given
// before would be overwritten. Each test's folder holds a file for this.
bool FolderListed(const QFileDialog& dialog)
{
    const auto* files = dialog.findChild<QFileSystemModel*>();
    return files && files->rowCount(files->index(dialog.directory().absolutePath())) > 0;
}

// Types `name` into the dialog's file name box, as the user would.
// (QFileDialog::selectFile leaves the box alone while it has the focus.)
void Type(QFileDialog& dialog, const QString& name)
{
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(box, nullptr) << "the file dialog has no file name box";
    box->setText(name);
}

// Answers the file dialog once it is shown and has listed its folder. A dialog that never comes, or
// that the answer does not end, fails the test within 10 s instead of
// hanging it. The watch ends with the timer returned.
std::unique_ptr<QTimer> WhenShown(std::function<void(QFileDialog&)> answer)
{
    auto timer = std::make_unique<QTimer>();
    QTimer* poll = timer.get();
    poll->setInterval(10);
    auto ticks = std::make_shared<int>(0);
    auto answered = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, [=] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (*answered && !dialog) {
            poll->stop();
        } else if (++*ticks > 1000) {
            poll->stop();
            ADD_FAILURE() << (*answered ? "the file dialog stayed after its answer" : "no file dialog was shown");
            if (dialog)
                dialog->reject();
        } else if (dialog && !*answered && FolderListed(*dialog)) {
            QCoreApplication::processEvents();
            *answered = true;
            answer(*dialog);
        }
    });
    poll->start();
    return timer;
}

TEST(QtFileDialog, SaveOffersTheNameAndFiltersAndAddsTheSuffix)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::ofstream(folder.filePath(QStringLiteral("7b.csv")).toStdString()) << "name,id\n";
    QStringList filters;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    const auto watch = WhenShown([&](QFileDialog& dialog) {
        filters = dialog.nameFilters();
        mode = dialog.acceptMode();
        Type(dialog, QStringLiteral("scores"));
        static_cast<QDialog&>(dialog).accept();  // protected in QFileDialog
    });
    QtDesktop desktop;
    const std::optional<std::string> chosen =
        desktop.ChooseFile({.purpose = FileDialog::Purpose::Save,
                            .title = "Export the lesson",
                            .filters = {{"Spreadsheet (CSV)", {"*.csv"}}, {"Every file", {"*"}}},
                            .folder = folder.path().toStdString(),
                            .fileName = "results.csv",
                            .defaultSuffix = "csv"});
    EXPECT_EQ(mode, QFileDialog::AcceptSave);
    EXPECT_EQ(filters, (QStringList{"Spreadsheet (CSV) (*.csv)", "Every file (*)"}));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(std::filesystem::path(*chosen), std::filesystem::path(folder.filePath("scores.csv").toStdString()));
}

TEST(QtFileDialog, OpenGivesTheFileChosenAndNothingWhenCancelled)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string roster = folder.filePath(QStringLiteral("class 7b.csv")).toStdString();
    std::ofstream(roster) << "name,id\n";
    QtDesktop desktop;
    const FileDialog open{
        .title = "Roster", .filters = {{"Spreadsheet (CSV)", {"*.csv"}}}, .folder = folder.path().toStdString()};

    auto watch = WhenShown([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        Type(dialog, QString::fromStdString(roster));
        static_cast<QDialog&>(dialog).accept();  // protected in QFileDialog
    });
    const std::optional<std::string> chosen = desktop.ChooseFile(open);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(std::filesystem::path(*chosen), std::filesystem::path(roster));

    watch = WhenShown([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(desktop.ChooseFile(open), std::nullopt);
}

}  // namespace
}  // namespace ombrivote
