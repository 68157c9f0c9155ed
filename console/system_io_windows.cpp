// The Windows side: a console written in UTF-16 with WriteConsoleW, files
// and pipes in UTF-8 with WriteFile; the start from Explorer.
#include "console/system_io.h"

#include <windows.h>

#include <cerrno>
#include <streambuf>

#include "console/utf16_console_buffer.h"
#include "console/write_error_windows.h"

namespace ombrivote::console {

namespace {

// A file or a pipe: the bytes as they are, written at once.
class HandleBuffer : public std::streambuf {
public:
    explicit HandleBuffer(HANDLE handle) : m_handle(handle) {}

protected:
    // Loops because WriteFile may take fewer bytes than asked, as a pipe can. The return value is
    // the count that got through. A count below size makes the ostream set badbit, and errno then
    // holds the reason, for example EPIPE once a pipe's reader has gone.
    std::streamsize xsputn(const char* text, std::streamsize size) override
    {
        std::streamsize done = 0;
        while (done < size) {
            DWORD written = 0;
            if (!WriteFile(m_handle, text + done, static_cast<DWORD>(size - done), &written, nullptr) || written == 0) {
                errno = WriteErrno(GetLastError());
                break;
            }
            done += written;
        }
        return done;
    }
    // No put area is ever set, so single characters arrive here and go out through xsputn as
    // one-byte writes. With eof there is nothing held back to flush, so it reports success.
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }

private:
    HANDLE m_handle;
};

// GetConsoleMode succeeds only on a console handle, so a stream redirected to a file or pipe gives
// false. GetStdHandle can return null or INVALID_HANDLE_VALUE, hence both tests first.
bool IsConsole(HANDLE handle)
{
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

std::unique_ptr<std::streambuf> BufferFor(HANDLE handle)
{
    if (IsConsole(handle)) {
        // The handle is captured by value because the buffer keeps this function after BufferFor
        // has returned.
        return std::make_unique<Utf16ConsoleBuffer>([handle](std::u16string_view text) {
            // wchar_t is 16 bits wide on Windows, so the units can be passed on unchanged.
            const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
            DWORD left = static_cast<DWORD>(text.size());
            while (left > 0) {
                DWORD written = 0;
                // Lengths here count UTF-16 units, not bytes. A call may show only part of the
                // text, so the loop goes on from where it stopped.
                if (!WriteConsoleW(handle, wide, left, &written, nullptr) || written == 0)
                    return false;
                wide += written;
                left -= written;
            }
            return true;
        });
    }
    return std::make_unique<HandleBuffer>(handle);
}

}  // namespace

// The order of the members matters: the streams take the buffers' pointers, so the buffers are
// built before them and destroyed after them.
struct StandardStreams::Parts {
    std::unique_ptr<std::streambuf> outBuffer = BufferFor(GetStdHandle(STD_OUTPUT_HANDLE));
    std::unique_ptr<std::streambuf> errBuffer = BufferFor(GetStdHandle(STD_ERROR_HANDLE));
    std::ostream out{outBuffer.get()};
    std::ostream err{errBuffer.get()};
};

StandardStreams::StandardStreams() : m_parts(std::make_unique<Parts>()) {}
StandardStreams::~StandardStreams() = default;

std::ostream& StandardStreams::Out()
{
    return m_parts->out;
}

std::ostream& StandardStreams::Err()
{
    return m_parts->err;
}

bool ExplainWhenStartedAlone(std::ostream& out)
{
    // The program and the console's own host: a console of its own, made
    // for this start.
    DWORD processes[2];
    // The result is the number of processes attached to the console. Started from a Command
    // Prompt, the shell counts too, giving at least 2; a failed call gives 0. Both leave without
    // printing.
    if (GetConsoleProcessList(processes, 2) != 1)
        return false;
    out << R"(ombrivote-votes prints every vote that the Ombrivote base collects, as lines
for a spreadsheet (CSV) or for scripts (JSON Lines).

It runs in a Command Prompt or PowerShell window, not by a double click.
To try it:
  1. In Explorer, open the folder that holds ombrivote-votes.exe.
  2. Type cmd in the address bar and press Enter.
  3. In the window that opens, type   ombrivote-votes --demo
     and press Enter: a simulated base votes; Ctrl-C ends the run.
Register a class:   ombrivote-votes --unique --output class.csv
Every option:       ombrivote-votes --help

The guides are in the docs folder beside this program, starting with
"Getting Started on Windows". For the window that shows each remote's ID
code, start ombrivote.exe instead.

Press any key to close this window.
)" << std::flush;
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    // Drops keys typed before the text appeared, which would otherwise end the wait at once.
    FlushConsoleInputBuffer(input);
    for (;;) {
        INPUT_RECORD record;
        DWORD read = 0;
        // A failed read also ends the wait, so an input that gives no events cannot keep the loop
        // running.
        if (!ReadConsoleInputW(input, &record, 1, &read) || read == 0)
            return true;
        // Mouse, focus and resize events are skipped, and so are key releases, such as that of the
        // Enter key that started the program.
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown)
            return true;
    }
}

}  // namespace ombrivote::console
