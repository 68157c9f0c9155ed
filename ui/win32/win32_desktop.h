// The program's message boxes and its list of loaded windows, in Win32.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/desktop.h"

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

    std::string m_programTitle;
    std::vector<Win32Window*> m_windows;
};

}  // namespace ombrivote::win32
