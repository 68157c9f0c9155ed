// A fresh folder for lesson files, removed with everything in it at the end
// of the test.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace ombrivote::testing {

class LessonFolder {
public:
    explicit LessonFolder(const std::filesystem::path& below = std::filesystem::temp_directory_path())
    {
        std::random_device random;
        for (;;) {
            m_path = below / ("ombrivote-lesson-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(m_path))
                break;
        }
    }
    ~LessonFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    LessonFolder(const LessonFolder&) = delete;
    LessonFolder& operator=(const LessonFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

}  // namespace ombrivote::testing
