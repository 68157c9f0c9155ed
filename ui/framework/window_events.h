// The events that a toolkit hands to a window's behaviour. Each window's
// behaviour (Form2Behaviour, Form1Behaviour, the demo's virtual base)
// implements it; the toolkit calls it from its event loop and from any
// delivery of pending events.
#pragma once

#include <string_view>

namespace ombrivote {

// Where a request to close a window comes from.
enum class CloseOrigin {
    WindowSystem,  // the user: the close button, the system menu, Alt+F4
    Program,       // the program's own unload of the window
};

// A key pressed in the window while no text box has the focus: a letter
// (upper case), or one of the other keys a window acts on. Esc pressed in a
// text box comes too, once the box has given the focus to the window (Enter
// and Esc leave a text box, as a click outside it does).
struct KeyPress {
    enum class Named { Letter, Space, Right, Escape, F11 };
    Named key = Named::Letter;
    char letter = 0;         // 'A'..'Z' for a letter, else 0
    bool repeat = false;     // the key is held down: a repeat of the press before
    bool inTextBox = false;  // Esc that left a text box

    bool operator==(const KeyPress&) const = default;
};

class WindowEvents {
public:
    virtual ~WindowEvents() = default;

    // A button was clicked, or the check box changed its value (its new
    // value can be read from the view).
    virtual void Click(std::string_view control) = 0;

    // The text of a text box changed, by the user's typing (a toolkit may
    // report the program's own SetText as well). The new text can be read
    // from the view.
    virtual void Changed(std::string_view textBox) { (void)textBox; }

    // The user is done with a text box for now: it lost the focus, or Enter
    // was pressed in it.
    virtual void EditingDone(std::string_view textBox) { (void)textBox; }

    // A timer that is on has fired. The toolkit leaves it on; the handler
    // turns it off itself where it wants.
    virtual void Timer(std::string_view timer) = 0;

    // A key was pressed (KeyPress). True: the window acted on it and the
    // toolkit does nothing else with it; false: the toolkit handles it as
    // usual (Space clicks the focused button, say).
    virtual bool KeyPressed(const KeyPress& key)
    {
        (void)key;
        return false;
    }

    // Someone asks the window to close. True: the toolkit closes (hides) the
    // window; false: it stays as it is. The handlers of the close have run
    // when this returns.
    virtual bool CloseRequested(CloseOrigin origin) = 0;
};

}  // namespace ombrivote
