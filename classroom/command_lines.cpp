#include "classroom/command_lines.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "program/outside_file.h"

namespace ombrivote::classroom {

// Lines read ahead of the loop at most: an input that never ends (`yes`)
// waits for the loop instead of filling memory.
constexpr std::size_t MaxWaitingLines = 1024;

struct CommandLines::Shared {
    std::mutex mutex;
    std::condition_variable taken;
    std::deque<Line> lines;
    bool ended = false;
    bool gone = false;  // the CommandLines was destroyed
    std::string failure;
};

namespace {

// Splits the bytes of an input into lines, finding the encoding from the
// first one.
class LineReader {
public:
    explicit LineReader(std::streambuf& in) : m_in(in) {}

    // The next line's bytes as they were, its line end included; nothing at
    // the end of the input or after a line too long (then `failure`).
    std::optional<std::string> Next(std::string& failure)
    {
        std::string bytes;
        if (m_found) {
            if (!Append(bytes, IsUtf16() ? 2 : 1, failure))
                return std::nullopt;
        } else {
            // The first line is read to its first LF byte, which shows the
            // encoding; a UTF-16 line then goes on to its own line end.
            if (!Append(bytes, 1, failure))
                return std::nullopt;
            m_found = FindEncoding(bytes);
            if (IsUtf16() && !bytes.empty()) {
                if ((bytes.size() - m_found->byteOrderMark) % 2 == 1 && !Append(bytes, 1, failure, true))
                    return std::nullopt;
                if (!EndsInLineEnd(bytes) && !Append(bytes, 2, failure))
                    return std::nullopt;
            }
        }
        if (bytes.empty())
            return std::nullopt;
        ++m_line;
        return bytes;
    }

    // The line's text, and the note of a line that is not UTF-8.
    CommandLines::Line Decoded(const std::string& bytes)
    {
        FoundEncoding found = *m_found;
        if (m_line > 1)
            found.byteOrderMark = 0;
        if (!IsUtf16()) {
            const std::size_t mark = found.byteOrderMark;
            found = FindEncoding(std::string_view(bytes).substr(mark));
            found.byteOrderMark = mark;
            if (found.encoding != OutsideEncoding::Windows1252)
                found.encoding = OutsideEncoding::Utf8;
        }
        CommandLines::Line line{Utf8TextOf(bytes, found), {}};
        if (found.encoding == OutsideEncoding::Windows1252) {
            found.stray.line = m_line;
            line.note = Windows1252Note(found.stray);
        }
        if (!line.text.empty() && line.text.back() == '\n')
            line.text.pop_back();
        if (!line.text.empty() && line.text.back() == '\r')
            line.text.pop_back();
        return line;
    }

private:
    // Reads `unit` bytes at a time onto `bytes` up to a line end or the end
    // of the input (`once`: one unit only). False, with the cause, when the
    // line grows beyond the bound.
    bool Append(std::string& bytes, std::size_t unit, std::string& failure, bool once = false)
    {
        for (;;) {
            for (std::size_t k = 0; k < unit; ++k) {
                const int c = m_in.sbumpc();
                if (c == std::char_traits<char>::eof())
                    return true;
                bytes.push_back(static_cast<char>(c));
            }
            if (bytes.size() > MaxCommandLineBytes * unit) {
                failure = "line " + std::to_string(m_line + 1) + " is longer than "
                          + std::to_string(MaxCommandLineBytes / 1024)
                          + " KB, far more than any command: the commands end there";
                return false;
            }
            if (once || (unit == 1 ? bytes.back() == '\n' : EndsInLineEnd(bytes)))
                return true;
        }
    }

    // Whether the last code unit of a UTF-16 line is LF; the line's bytes
    // are whole code units after any byte order mark.
    bool EndsInLineEnd(const std::string& bytes) const
    {
        if (bytes.size() < 2)
            return false;
        const bool little = m_found->encoding == OutsideEncoding::Utf16LE;
        const char first = bytes[bytes.size() - 2], second = bytes.back();
        return little ? first == '\n' && second == 0 : first == 0 && second == '\n';
    }

    bool IsUtf16() const
    {
        return m_found->encoding == OutsideEncoding::Utf16LE || m_found->encoding == OutsideEncoding::Utf16BE;
    }

    std::streambuf& m_in;
    std::optional<FoundEncoding> m_found;
    std::size_t m_line = 0;
};

}  // namespace

CommandLines::CommandLines(std::istream& in) : m_shared(std::make_shared<Shared>())
{
    // The thread keeps the shared state alive for as long as it reads.
    std::thread([shared = m_shared, &in] {
        std::string failure;
        if (std::streambuf* buffer = in.rdbuf()) {
            LineReader reader(*buffer);
            // Once the CommandLines is gone, no line more is read.
            const auto gone = [&shared] {
                std::lock_guard lock(shared->mutex);
                return shared->gone;
            };
            while (!gone()) {
                const std::optional<std::string> bytes = reader.Next(failure);
                if (!bytes)
                    break;
                Line line = reader.Decoded(*bytes);
                std::unique_lock lock(shared->mutex);
                shared->taken.wait(lock, [&] { return shared->lines.size() < MaxWaitingLines || shared->gone; });
                if (shared->gone)
                    return;
                shared->lines.push_back(std::move(line));
            }
        }
        std::lock_guard lock(shared->mutex);
        shared->failure = std::move(failure);
        shared->ended = true;
    }).detach();
}

CommandLines::~CommandLines()
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->gone = true;
    m_shared->taken.notify_all();
}

std::optional<CommandLines::Line> CommandLines::Take()
{
    std::lock_guard lock(m_shared->mutex);
    if (m_shared->lines.empty())
        return std::nullopt;
    Line line = std::move(m_shared->lines.front());
    m_shared->lines.pop_front();
    m_shared->taken.notify_all();
    return line;
}

bool CommandLines::Ended()
{
    std::lock_guard lock(m_shared->mutex);
    // Lines still queued outlast the end of the input.
    return m_shared->ended && m_shared->lines.empty();
}

std::string CommandLines::Failure()
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->failure;
}

}  // namespace ombrivote::classroom
