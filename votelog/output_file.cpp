#include "votelog/output_file.h"

#include <algorithm>
#include <cerrno>

#include "console/csv.h"
#include "program/windows_device_names.h"
#include "roster/roster.h"

namespace ombrivote::votelog {

using console::ByteOrderMark;
using roster::QuotedRosterText;

namespace {

namespace sys = console::output_system;

// How much of a file's start is read to find its first line; a vote log's
// header is far shorter.
constexpr std::size_t HeadBytes = 4096;
// How many dated names --new tries when the first is taken.
constexpr int NewNameAttempts = 100;

// Up to `size` bytes of the file from `offset`; false on a read error.
bool ReadAt(int descriptor, std::int64_t offset, std::size_t size, std::string& out)
{
    out.resize(size);
    std::size_t got = 0;
    while (got < size) {
        // One read may bring less than was asked for, so the loop goes on until `size` bytes are
        // there or a read returns 0 at the file's end. `out` is then cut to what came, so a short
        // file is not an error.
        const std::int64_t n =
            sys::ReadOnce(descriptor, offset + static_cast<std::int64_t>(got), out.data() + got, size - got);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return true;
}

// Why a file whose first line is `first` (without its line end) does not
// take the lines of `kind`, or nothing when it does.
std::string WhyNotAppendable(std::string_view first, bool wholeLine, const OutputKind& kind)
{
    const bool holdsJson = first.starts_with('{');
    if (kind.json) {
        if (holdsJson)
            return {};
        return "does not hold JSON lines, and this run writes JSON lines";
    }
    // The header comes with its LF, while `first` has none, so both are compared without it.
    const std::string_view header = kind.csvHeader.substr(0, kind.csvHeader.find('\n'));
    // A first line cut off at HeadBytes never counts as the header, even if the part that was read
    // matches.
    if (wholeLine && first == header)
        return {};
    if (holdsJson)
        return "holds JSON lines, and this run writes CSV";
    return "starts with '" + QuotedRosterText(first) + "', and this run writes CSV with the columns "
           + std::string(header);
}

std::string Quoted(std::string_view path)
{
    return "'" + std::string(path) + "'";
}

}  // namespace

std::string DatedFileName(std::string_view path, std::string_view timestamp, int counter)
{
    const std::size_t nameStart = path.find_last_of("/\\") == std::string_view::npos ? 0 : path.find_last_of("/\\") + 1;
    std::size_t dot = path.rfind('.');
    // A dot in a directory name ("run.1/votes") or at the start of the name (".votes") begins no
    // extension; the stamp then goes at the very end.
    if (dot == std::string_view::npos || dot <= nameStart)
        dot = path.size();
    // The first 19 characters reach to the seconds: "2026-12-22T09:15:02" becomes
    // "2026-12-22_09-15-02". Colons have to go because Windows does not allow them in file names.
    std::string stamp(timestamp.substr(0, 19));
    std::replace(stamp.begin(), stamp.end(), 'T', '_');
    std::replace(stamp.begin(), stamp.end(), ':', '-');
    std::string name(path.substr(0, dot));
    name += "-" + stamp;
    if (counter > 1)
        name += "-" + std::to_string(counter);
    name += path.substr(dot);
    return name;
}

OutputFile::Opened OutputFile::Open(const Request& request)
{
    Opened result;
    std::string path = request.path;
    sys::OpenedFile opened;
    // Checked before the open, which may start the device. The names --new
    // makes ("NUL-2026-12-22_09-15-02") are never a device's.
    if (const std::string device = sys::ReservedDeviceName(path); !device.empty() && request.mode != OutputMode::New) {
        result.error = "cannot open the output file " + Quoted(path) + ": " + DeviceIsNoFile(device);
        return result;
    }
    if (request.mode == OutputMode::New) {
        for (int counter = 1; counter <= NewNameAttempts; ++counter) {
            path = DatedFileName(request.path, request.timestamp, counter);
            opened = sys::OpenToAppend(path, true);
            if (opened.descriptor >= 0 || opened.error != EEXIST)
                break;
        }
    } else {
        opened = sys::OpenToAppend(path, false);
    }
    if (opened.descriptor < 0) {
        result.error = "cannot open the output file " + Quoted(path) + ": " + sys::ErrorText(opened.error);
        return result;
    }
    std::unique_ptr<OutputFile> file(new OutputFile(opened, path));
    if (!opened.regular) {
        result.file = std::move(file);
        return result;
    }
    const auto refuse = [&](std::string error) {
        result.error = std::move(error);
        return std::move(result);
    };
    if (request.roster && opened.identity == *request.roster)
        return refuse("the output file " + Quoted(path) + " is the roster; give --output another file");
    if (request.mode == OutputMode::Overwrite && !sys::Truncate(opened.descriptor, 0))
        return refuse("cannot empty the output file " + Quoted(path) + ": " + sys::ErrorText(errno));

    const std::int64_t size = sys::SizeOf(opened.descriptor);
    std::string head;
    if (size < 0 || !ReadAt(opened.descriptor, 0, HeadBytes, head))
        return refuse("cannot read the output file " + Quoted(path) + ": " + sys::ErrorText(errno));
    std::string_view content = head;
    const bool marked = content.starts_with(ByteOrderMark);
    if (marked)
        content.remove_prefix(ByteOrderMark.size());
    if (content.empty() && size <= static_cast<std::int64_t>(head.size())) {
        // Nothing in it yet: a new file.
        file->m_needsHeader = !request.kind.json;
        if (!marked && !request.kind.json)
            file->m_lead = ByteOrderMark;
        result.file = std::move(file);
        return result;
    }

    const std::size_t lineEnd = content.find('\n');
    std::string_view first = content.substr(0, lineEnd);
    if (first.ends_with('\r'))
        first.remove_suffix(1);
    // The first line is whole when its LF or the file's end follows it.
    const bool wholeLine = lineEnd != std::string_view::npos || size <= static_cast<std::int64_t>(head.size());
    const std::string why = WhyNotAppendable(first, wholeLine, request.kind);
    if (!why.empty()) {
        return refuse("the output file " + Quoted(path) + " " + why
                      + ": give --new for a new file beside it, or --overwrite to replace it");
    }
    std::string last;
    if (!ReadAt(opened.descriptor, size - 1, 1, last))
        return refuse("cannot read the output file " + Quoted(path) + ": " + sys::ErrorText(errno));
    if (last != "\n")
        file->m_lead = "\n";
    file->m_needsHeader = false;
    result.file = std::move(file);
    return result;
}

OutputFile::OutputFile(output_system::OpenedFile opened, std::string path) : m_file(opened), m_path(std::move(path)) {}

std::string OutputFile::Name() const
{
    return "the output file " + Quoted(m_path);
}

OutputFile::~OutputFile()
{
    sys::Close(m_file.descriptor);
}

bool OutputFile::Write(std::string_view text)
{
    std::string joined;
    std::string_view data = text;
    if (!m_lead.empty()) {
        joined = m_lead + std::string(text);
        data = joined;
    }
    const std::int64_t before = m_file.regular ? sys::SizeOf(m_file.descriptor) : -1;
    std::size_t written = 0;
    while (written < data.size()) {
        const std::int64_t n = sys::WriteOnce(m_file.descriptor, data.data() + written, data.size() - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    if (written < data.size()) {
        // Cut back to the last whole line, which the next run goes on from;
        // the write's error is the one to tell.
        const int error = errno;
        if (written > 0 && before >= 0)
            sys::Truncate(m_file.descriptor, before);
        errno = error;
        return false;
    }
    m_lead.clear();
    return true;
}

}  // namespace ombrivote::votelog
