// The program's message boxes and its list of loaded windows, in Win32.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/framework/desktop.h"

namespace ombrivote::win32 {

class Win32Window;

class Win32Desktop final : public Desktop {
public:
    // `programTitle` is the title of boxes that give none of their own.
    explicit Win32Desktop(std::string programTitle);

    // Windows in the order they were loaded (created); a window is taken
    // off the list before it is destroyed.
    void AddWindow(Win32Window& window);
    void RemoveWindow(Win32Window& window);

    // From now on a box or dialog shown asks `stopRequested` (the console's
    // Ctrl-C or close, a log-off) every 200 ms and, once it is true, closes
    // as Esc does (the box as its OK, the dialog cancelled), so that the
    // program can go on to its end.
    void CloseOnStop(std::function<bool()> stopRequested) { m_stopRequested = std::move(stopRequested); }

    // MessageBoxW with no owner, task-modal (the thread's windows are
    // disabled while it stands), OK only, the information icon or none. Its
    // own message loop delivers the windows' messages meanwhile.
    void ShowMessageBox(const MessageBoxText& box) override;
    // GetOpenFileNameW / GetSaveFileNameW, owned by the active window.
    std::optional<std::string> ChooseFile(const FileDialog& dialog) override;
    std::vector<std::shared_ptr<LoadedWindow>> LoadedWindowsOtherThan(const WindowView& window) override;

    // The title that boxes without a title of their own get: the program's
    // name, without its folder and ".exe".
    static std::string ProgramTitle();

private:
    class Loaded;

    // Runs `show`, a box or dialog with its own message loop, closed as
    // CloseOnStop says.
    void RunModal(const std::function<void()>& show) const;

    std::string m_programTitle;
    std::vector<Win32Window*> m_windows;
    std::function<bool()> m_stopRequested;
};

}  // namespace ombrivote::win32
