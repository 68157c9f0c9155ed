// What the windows' behaviour needs of the toolkit beyond one window: modal
// message boxes and the list of loaded windows. (Delivering pending events
// once is the EventPump, link/event_pump.h; ending the program at once is the
// ProgramEnd, program/program_end.h.)
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ombrivote {

class WindowView;

enum class MessageIcon { None, Information };

// A modal message box with one OK button. Texts are UTF-8 and shown exactly
// as they are (CR LF included). An empty title stands for the program's
// title as the toolkit provides it.
struct MessageBoxText {
    std::string title;
    std::string text;
    MessageIcon icon = MessageIcon::None;
};

// A window the toolkit holds loaded, as its list of loaded windows gives it.
class LoadedWindow {
public:
    virtual ~LoadedWindow() = default;
    // Asks the window to close as the program's own unload
    // (CloseOrigin::Program); a window that is gone meanwhile is skipped.
    virtual void Unload() = 0;
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // Shows the box, owned by no window, and returns once it was dismissed.
    // Events go on being delivered while it is shown.
    virtual void ShowMessageBox(const MessageBoxText& box) = 0;

    // The loaded windows other than `window`, in the toolkit's order.
    virtual std::vector<std::shared_ptr<LoadedWindow>> LoadedWindowsOtherThan(const WindowView& window) = 0;
};

}  // namespace ombrivote
