/*
 * Keeps the last roster and question file paths between starts, as key=value lines in class.conf.
 * Reading is lenient: a missing file or a bad line leaves the settings at their defaults, without
 * an error. Writing is strict: it refuses a path that reading would not take back, and replaces
 * the whole text, so lines with other keys are not carried over.
 */
#include "classroom/class_settings.h"

#include <sstream>
#include <string_view>
#include <system_error>

#include "classroom/owner_only_file.h"
#include "program/outside_file.h"
#include "program/path_text.h"

namespace ombrivote::classroom {

namespace {

// Reading and writing share these keys; a renamed key makes the values already stored under the
// old one go unread.
constexpr std::string_view LastRosterKey = "last-roster";
constexpr std::string_view LastQuestionsKey = "last-questions";
// Far more than the file ever holds: anything larger is not this file.
constexpr std::size_t MaxSettingsBytes = 64 * 1024;

// Whether `text` is UTF-8 without control characters (a path holds none).
bool PlainUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7f)
            return false;
        // The number of bytes that must follow this first byte, with 4 standing for a byte that
        // cannot start a character. 0xc3 asks for one more, so C3 A9 passes, while C3 at the end
        // of the text is refused by the size check below.
        const std::size_t more = byte < 0x80                    ? 0
                                 : byte >= 0xc2 && byte <= 0xdf ? 1
                                 : (byte & 0xf0) == 0xe0        ? 2
                                 : byte >= 0xf0 && byte <= 0xf4 ? 3
                                                                : 4;
        if (more == 4 || i + more >= text.size())
            return false;
        // Each following byte must have the form 10xxxxxx.
        for (std::size_t k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80)
                return false;
        i += more + 1;
    }
    return true;
}

}  // namespace

std::filesystem::path ClassSettingsFile(const std::filesystem::path& folder)
{
    return folder / "class.conf";
}

ClassSettings ReadClassSettings(const std::filesystem::path& file)
{
    ClassSettings settings;
    // Anything but a regular file of this size is not this file: the
    // settings are then left as they were.
    OutsideFileLimits limits;
    limits.maxBytes = MaxSettingsBytes;
    const OutsideFileRead read = ReadOutsideFile(Shown(file), limits);
    if (!read.bytes)
        return settings;
    std::istringstream lines(*read.bytes);
    std::string line;
    while (std::getline(lines, line)) {
        // A file saved with CRLF leaves a '\r' here, and PlainUtf8 would refuse the value for it.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Split at the first '=', so a path may hold more of them: last-roster=/a=b.csv gives the
        // path /a=b.csv.
        const std::size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string::npos)
            continue;
        const std::string_view key = std::string_view(line).substr(0, equals);
        const std::string_view value = std::string_view(line).substr(equals + 1);
        if (key == LastRosterKey && PlainUtf8(value))
            settings.lastRoster = value;
        else if (key == LastQuestionsKey && PlainUtf8(value))
            settings.lastQuestions = value;
    }
    return settings;
}

// Returns an empty string on success, or else one line to show. Both paths are checked before the
// disk is touched; a line break in one would otherwise split its entry in two.
std::string WriteClassSettings(const std::filesystem::path& file, const ClassSettings& settings)
{
    if (!PlainUtf8(settings.lastRoster))
        return "the roster's path holds a character that cannot be kept";
    if (!PlainUtf8(settings.lastQuestions))
        return "the question file's path holds a character that cannot be kept";
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        return "cannot make the folder '" + Shown(file.parent_path()) + "': " + error.message();
    std::string text = "# ombrivote-class: what it remembers from one start to the next\n";
    // An empty path gets no line, and so is read back as the default.
    if (!settings.lastRoster.empty())
        text += std::string(LastRosterKey) + "=" + settings.lastRoster + "\n";
    if (!settings.lastQuestions.empty())
        text += std::string(LastQuestionsKey) + "=" + settings.lastQuestions + "\n";
    if (std::string why = WriteOwnerOnlyFile(file, text); !why.empty())
        return "cannot write '" + Shown(file) + "': " + why;
    return {};
}

}  // namespace ombrivote::classroom
