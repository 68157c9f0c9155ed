// The toolkit beyond one window, in Qt: modal message boxes, QFileDialog
// and the list of loaded windows (QApplication's top-level widgets).
#pragma once

#include "ui/desktop.h"

namespace ombrivote {

class QtDesktop final : public Desktop {
public:
    void ShowMessageBox(const MessageBoxText& box) override;
    std::optional<std::string> ChooseFile(const FileDialog& dialog) override;
    std::vector<std::shared_ptr<LoadedWindow>> LoadedWindowsOtherThan(const WindowView& window) override;
};

}  // namespace ombrivote
