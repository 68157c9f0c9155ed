// The file of --output. Everything about it is settled when it is opened,
// before the base is touched:
// - appending (the default) only to a file whose lines are of the run's
//   kind: CSV with the same header, or JSON Lines; an empty file is new;
// - --overwrite empties it, --new writes to a new file beside it named by
//   the date and time;
// - never the roster's own file;
// - a new CSV file starts with a UTF-8 byte order mark, by which Excel
//   reads it as UTF-8 (LibreOffice reads it either way);
// - a file whose last line has no LF gets one before the first new line.
// Then each Write is one write of whole lines; when it fails, the file is
// cut back to what it held before, its last whole line.
//
// What is not a regular file (a pipe, a FIFO, a terminal, /dev/stdout into
// a pipe) is written to as it is: no check, no mark, no cutting back, and
// the CSV header always, as on standard output.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/output_system.h"
#include "votelog/vote_output.h"

namespace ombrivote::votelog {

namespace output_system = console::output_system;

enum class OutputMode { Append, New, Overwrite };

// What the run writes: JSON Lines, or CSV with this header (LF included).
struct OutputKind {
    bool json = false;
    std::string_view csvHeader;
};

class OutputFile final : public VoteOutput {
public:
    struct Request {
        std::string path;
        OutputMode mode = OutputMode::Append;
        OutputKind kind;
        // The roster's file, which the output must not be.
        std::optional<output_system::FileIdentity> roster;
        // For --new: the local date and time, ISO 8601 (the vote lines'
        // time stamp), of which the new file's name is made.
        std::string timestamp;
    };
    struct Opened {
        std::unique_ptr<OutputFile> file;
        std::string error;  // one line without the program's name, when file is null
    };
    static Opened Open(const Request& request);

    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The path written to: the one asked for, or with --new the new file's.
    const std::string& Path() const { return m_path; }
    // Whether the CSV header is still to be written.
    bool NeedsHeader() const { return m_needsHeader; }
    bool Write(std::string_view text) override;
    std::string Name() const override;

private:
    OutputFile(output_system::OpenedFile opened, std::string path);

    output_system::OpenedFile m_file;
    std::string m_path;
    bool m_needsHeader = true;
    std::string m_lead;  // written before the first lines: the mark, or an LF
};

// The name --new gives beside `path`: its stem, "-", the date and time of
// `timestamp` as 2026-12-22_09-15-02, then `counter` when above 1 ("-2"),
// then its extension: votes.csv -> votes-2026-12-22_09-15-02.csv.
std::string DatedFileName(std::string_view path, std::string_view timestamp, int counter);

}  // namespace ombrivote::votelog
