// What the windows' behaviour needs of the toolkit beyond one window: modal
// message boxes, the system's file dialogs and the list of loaded windows. (Delivering pending events
// once is the EventPump, link/event_pump.h; ending the program at once is the
// ProgramEnd, program/program_end.h.)
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ombrivote {

class WindowView;

enum class MessageIcon { None, Information, Warning };

// A modal message box with one OK button. Texts are UTF-8 and shown exactly
// as they are (CR LF included). An empty title stands for the program's
// title as the toolkit provides it.
struct MessageBoxText {
    std::string title;
    std::string text;
    MessageIcon icon = MessageIcon::None;
};

// Files a file dialog lists: "Spreadsheet (CSV)" for {"*.csv"}.
struct FileFilter {
    std::string name{};
    std::vector<std::string> patterns{};

    bool operator==(const FileFilter&) const = default;
};

// The system's dialog for choosing a file to open or a place to save one.
// Texts and paths are UTF-8.
struct FileDialog {
    enum class Purpose { Open, Save };
    Purpose purpose = Purpose::Open;
    std::string title{};                // empty: the toolkit's own
    std::vector<FileFilter> filters{};  // the first is chosen at start; empty: every file
    std::string folder{};               // where the dialog starts; empty: the toolkit's choice
    std::string fileName{};             // Save: the name offered, without a folder
    // Save: added to a name typed without one ("csv", no dot).
    std::string defaultSuffix{};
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

    // Shows the dialog, modal, and returns the file chosen, or nothing when
    // it was cancelled. To open: a file that exists. To save: the dialog
    // has asked before the user chose a file that exists already. Events go
    // on being delivered while it is shown.
    virtual std::optional<std::string> ChooseFile(const FileDialog& dialog) = 0;

    // The loaded windows other than `window`, in the toolkit's order.
    virtual std::vector<std::shared_ptr<LoadedWindow>> LoadedWindowsOtherThan(const WindowView& window) = 0;
};

}  // namespace ombrivote
