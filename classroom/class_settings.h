// What ombrivote-class remembers for its user from one start to the next:
// the roster file and the question file of the last lessons started with
// one in its start window. A small text file in the user's own settings
// folder, one "key=value" line each; it holds no names or answers. A key
// it does not know is skipped, so a file written before a key was added
// reads as it did.
#pragma once

#include <filesystem>
#include <string>

namespace ombrivote::classroom {

struct ClassSettings {
    std::string lastRoster;     // UTF-8 path; empty: none yet
    std::string lastQuestions;  // UTF-8 path; empty: none yet

    bool operator==(const ClassSettings&) const = default;
};

// The user's settings folder of the program: $XDG_CONFIG_HOME/ombrivote
// (~/.config/ombrivote without it) on Linux, %APPDATA%\Ombrivote on
// Windows. Empty when neither the variables nor the home folder are known.
std::filesystem::path UserSettingsFolder();

// The settings file in `folder`.
std::filesystem::path ClassSettingsFile(const std::filesystem::path& folder);

// The settings the file holds. A file that is missing, unreadable, too
// large or not text gives the defaults; a line that cannot be read is
// skipped, the others are kept.
ClassSettings ReadClassSettings(const std::filesystem::path& file);

// Writes the settings, making the folder where it is missing; the file is
// replaced only once the new one is whole. Returns the cause of a failure,
// or an empty text.
std::string WriteClassSettings(const std::filesystem::path& file, const ClassSettings& settings);

}  // namespace ombrivote::classroom
