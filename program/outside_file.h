// The one reader of the files that come from outside the program: rosters,
// gradebooks, the commands of standard input, the lesson file before its
// lock. Whatever such a file is, reading it neither blocks nor fills
// memory:
//
// - it is opened without waiting (a FIFO with nobody at the other end, a
//   terminal or a device such as /dev/zero, CON or COM1 is refused, never
//   waited on) and taken only when it is a regular file;
// - it is read whole up to a bound, and a file that grows while it is read
//   stays bounded too;
// - a stop request ends the read between two chunks;
// - its text is found as UTF-8 (with or without a byte order mark), UTF-16
//   (with a byte order mark, or without one when its zero bytes show it) or,
//   failing both, Windows-1252, with the place of the first byte that is not
//   UTF-8;
// - a failure is one cause, which the caller puts on one line with the
//   file's name quoted as QuotedFileName quotes it.
//
// Opening differs by system: outside_file_linux.cpp, outside_file_windows.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ombrivote {

// Far above a school's largest roster or gradebook, well below what memory
// holds.
inline constexpr std::size_t MaxOutsideFileBytes = 16 * 1024 * 1024;

// The cause for a folder given where a file is wanted.
inline constexpr const char* OutsideFileIsAFolder = "it is a folder, not a file";

// An outside file opened for reading: a regular file, held open until the
// object goes (a lock kept on it lasts as long).
class OutsideFile {
public:
    // Opens the file at `path` (UTF-8) for reading without waiting; null,
    // with the cause in `why`, when it cannot be opened or is no regular
    // file.
    static std::unique_ptr<OutsideFile> Open(const std::string& path, std::string& why);
    ~OutsideFile();
    OutsideFile(const OutsideFile&) = delete;
    OutsideFile& operator=(const OutsideFile&) = delete;

    // The system's handle: a file descriptor on Linux, a HANDLE on Windows.
    std::intptr_t Native() const { return m_native; }
    // The size the system gives now.
    std::uint64_t Size() const;
    // Up to `size` bytes at the current place; 0 at the end, -1 with the
    // cause in `why`.
    std::int64_t Read(char* into, std::size_t size, std::string& why);

private:
    explicit OutsideFile(std::intptr_t native) : m_native(native) {}
    std::intptr_t m_native;
};

// The cause when the file at `path` is not a regular file, looked at
// without opening it (so that no device is ever opened); empty when it is
// one. Missing, it says so.
std::string NotARegularFile(const std::string& path);

struct OutsideFileRead {
    std::optional<std::string> bytes;  // the file's contents; nothing on failure
    std::string error;                 // why not
};

struct OutsideFileLimits {
    std::size_t maxBytes = MaxOutsideFileBytes;
    // The cause for a file above maxBytes.
    std::string tooLarge = "larger than 16 MB, far more than such a file holds";
    // Asked between two chunks: a stop requested since the read began ends
    // it with StoppedReading.
    std::function<bool()> stopped;
};

// The cause when a stop request ended a read.
inline constexpr const char* StoppedReading = "the reading was stopped";

// The whole of the file at `path` (UTF-8), within `limits`.
OutsideFileRead ReadOutsideFile(const std::string& path, const OutsideFileLimits& limits = {});

// How the bytes of an outside text are encoded.
enum class OutsideEncoding { Utf8, Utf16LE, Utf16BE, Windows1252 };

// Where a text's first byte that is not UTF-8 stands: its line and its
// byte in that line, both from 1, and its value.
struct StrayByte {
    std::size_t line = 0;
    std::size_t byte = 0;
    std::uint8_t value = 0;
};

struct FoundEncoding {
    OutsideEncoding encoding = OutsideEncoding::Utf8;
    std::size_t byteOrderMark = 0;  // its length in bytes; 0 without one
    StrayByte stray;                // Windows1252: the byte that made it so
};

// The encoding of `bytes`, a whole text or its beginning. UTF-16 without a
// byte order mark is found when most of the first line's characters have a
// zero byte on the same side, as ASCII text in UTF-16 has.
FoundEncoding FindEncoding(std::string_view bytes);

// `bytes` as UTF-8 text, read as `found` says, the byte order mark dropped.
// A UTF-16 text's unpaired surrogate becomes U+FFFD; an odd last byte is
// dropped.
std::string Utf8TextOf(std::string_view bytes, const FoundEncoding& found);

// What a reader says of a text taken as Windows-1252: "not UTF-8 (byte 7 of
// line 3 is 0xE9), read as Windows-1252".
std::string Windows1252Note(const StrayByte& stray);

// The cause for a UTF-16 text where UTF-8 is wanted: what `what` ("the
// roster") is and what to save instead ("CSV UTF-8" in a spreadsheet).
std::string Utf16Cause(const FoundEncoding& found, std::string_view what, std::string_view saveAs);

// Text from outside (a file name, a roster's cell) as a message quotes it:
// at most `characters` characters (then "..."), control characters (C0,
// DEL and C1) and bytes that are not UTF-8 written as \x1b, so that a
// message never splits or carries a terminal's escape sequence.
std::string QuotedOutsideText(std::string_view text, std::size_t characters);

// A file's name (UTF-8) as every message quotes it, between single quotes:
// 'class 7B.csv'. Long paths are kept whole up to QuotedFileNameCharacters.
inline constexpr std::size_t QuotedFileNameCharacters = 1000;
std::string QuotedFileName(std::string_view path);

}  // namespace ombrivote
