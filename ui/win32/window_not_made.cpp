/*
 * Turns a failed window creation into a message for the user and an exit code. The exception keeps
 * the part, the call and the error apart next to its terse what() text, and WindowNotMadeText
 * builds the longer wording from them. RunWithWindows catches only this exception type, so others
 * pass through to its caller.
 */
#include "ui/win32/window_not_made.h"

#include "link/system_error_words_windows.h"
#include "link/wide_text_windows.h"

namespace ombrivote::win32 {

namespace {

std::string Describe(const std::string& part, const char* call, DWORD error)
{
    std::string text = part + " could not be made (" + call;
    if (error != 0)
        text += ", Windows error " + std::to_string(error);
    return text + ")";
}

}  // namespace

WindowNotMade::WindowNotMade(const std::string& part, const char* call, DWORD error)
    : std::runtime_error(Describe(part, call, error)), m_part(part), m_call(call), m_error(error)
{
}

std::string WindowNotMadeText(const WindowNotMade& failure)
{
    std::string text = "The program cannot open its windows: Windows could not make " + failure.Part() + ".";
    if (failure.Error() != 0) {
        text += "\r\n\r\nWindows error " + std::to_string(failure.Error());
        const std::string words = SystemErrorWords(failure.Error());
        // Without words for the error, the number stands alone and no colon is left dangling.
        if (!words.empty())
            text += ": " + words;
    }
    text +=
        "\r\n\r\nClose some other programs, or restart the computer, and start the program again. "
        "If this message comes back, show it to your IT staff.";
    return text;
}

int RunWithWindows(const std::string& title, const std::function<int()>& program)
{
    return RunWithWindows(
        title, [](const WindowNotMade&) { return 1; }, program);
}

int RunWithWindows(const std::string& title, const std::function<int(const WindowNotMade&)>& notMade,
                   const std::function<int()>& program)
{
    try {
        return program();
    } catch (const WindowNotMade& failure) {
        // MessageBoxW returns only when the user closes the box, so notMade runs first and its
        // work does not wait for someone at the screen.
        const int status = notMade(failure);
        MessageBoxW(nullptr, Widen(WindowNotMadeText(failure)).c_str(), Widen(title).c_str(),
                    MB_OK | MB_ICONERROR | MB_TASKMODAL);
        return status;
    }
}

}  // namespace ombrivote::win32
