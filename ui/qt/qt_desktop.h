// The toolkit beyond one window, in Qt: modal message boxes, QFileDialog
// and the list of loaded windows (QApplication's top-level widgets).
#pragma once

#include <functional>

#include "ui/framework/desktop.h"

class QDialog;

namespace ombrivote {

class QtDesktop final : public Desktop {
public:
    QtDesktop() = default;
    // Closing its boxes and dialogs on a stop, as CloseOnStop says.
    explicit QtDesktop(std::function<bool()> stopRequested) : m_stopRequested(std::move(stopRequested)) {}

    // From now on a box or dialog shown asks `stopRequested` (a stop
    // signal's flag) every 200 ms and, once it is true, closes as Esc does
    // (the box as its OK, the dialog cancelled), so that the program can go
    // on to its end.
    void CloseOnStop(std::function<bool()> stopRequested) { m_stopRequested = std::move(stopRequested); }

    void ShowMessageBox(const MessageBoxText& box) override;
    std::optional<std::string> ChooseFile(const FileDialog& dialog) override;
    std::vector<std::shared_ptr<LoadedWindow>> LoadedWindowsOtherThan(const WindowView& window) override;

private:
    // QDialog::exec, closed as above once a stop is requested.
    int Run(QDialog& dialog) const;

    std::function<bool()> m_stopRequested;
};

}  // namespace ombrivote
