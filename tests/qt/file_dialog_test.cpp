// QtDesktop's file dialogs: what the dialog is asked to show, and what comes
// back when the user chooses or cancels.
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "ui/qt/qt_desktop.h"

namespace ombrivote {
namespace {

// Answers the file dialog once it is shown. A dialog that never comes, or
// that the answer does not end, fails the test within 10 s instead of
// hanging it.
void WhenShown(std::function<void(QFileDialog&)> answer)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    auto ticks = std::make_shared<int>(0);
    auto answered = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, [=] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (*answered && !dialog) {
            poll->deleteLater();
        } else if (++*ticks > 1000) {
            poll->deleteLater();
            ADD_FAILURE() << (*answered ? "the file dialog stayed after its answer" : "no file dialog was shown");
            if (dialog)
                dialog->reject();
        } else if (dialog && !*answered) {
            *answered = true;
            answer(*dialog);
        }
    });
    poll->start();
}

TEST(QtFileDialog, SaveOffersTheNameAndFiltersAndAddsTheSuffix)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QStringList filters;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    WhenShown([&](QFileDialog& dialog) {
        filters = dialog.nameFilters();
        mode = dialog.acceptMode();
        dialog.selectFile(folder.filePath(QStringLiteral("scores")));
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

    WhenShown([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        dialog.selectFile(QString::fromStdString(roster));
        static_cast<QDialog&>(dialog).accept();  // protected in QFileDialog
    });
    const std::optional<std::string> chosen = desktop.ChooseFile(open);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(std::filesystem::path(*chosen), std::filesystem::path(roster));

    WhenShown([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(desktop.ChooseFile(open), std::nullopt);
}

}  // namespace
}  // namespace ombrivote
