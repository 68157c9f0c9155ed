#include "ui/lesson/class_start.h"

#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>

#include "classroom/class_settings.h"
#include "lesson/lesson_files.h"
#include "lesson/lesson_folder.h"
#include "program/base_stack.h"
#include "program/path_text.h"
#include "ui/id_window/no_base_message.h"
#include "ui/lesson/class_window.h"
#include "ui/lesson/lesson_boxes.h"
#include "ui/lesson/lesson_problems.h"

namespace ombrivote {

namespace {

namespace fs = std::filesystem;

// The lessons of the default folder that started today, newest first.
std::vector<TodaysLesson> LessonsOfToday(lesson::UnixMs now)
{
    std::vector<TodaysLesson> today;
    const fs::path folder = lesson::DefaultLessonFolder();
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error))
        return today;
    const std::tm date = lesson::LocalTimeOf(now);
    for (const lesson::LessonSummary& summary : lesson::ListLessons(folder).lessons) {
        const std::tm started = lesson::LocalTimeOf(summary.started);
        if (started.tm_year != date.tm_year || started.tm_yday != date.tm_yday)
            continue;
        char time[8] = {};
        std::strftime(time, sizeof time, "%H:%M", &started);
        today.insert(today.begin(),
                     TodaysLesson{Shown(summary.file), summary.className, summary.started, time, summary.questions});
    }
    return today;
}

}  // namespace

void WindowStart::Remember(const classroom::ClassOptions& options)
{
    if (!options.rosterPath && !options.questionsPath)
        return;
    const fs::path settings = classroom::UserSettingsFolder();
    if (settings.empty())
        return;
    const fs::path file = classroom::ClassSettingsFile(settings);
    classroom::ClassSettings remembered = classroom::ReadClassSettings(file);
    // Kept as the whole path, so that it is found again from anywhere; one
    // that cannot be made whole is left as it was remembered.
    const auto whole = [](const std::string& path, std::string& kept) {
        std::error_code error;
        const fs::path absolute = fs::absolute(PathOfText(path), error);
        if (!error)
            kept = Shown(absolute);
    };
    if (options.rosterPath)
        whole(*options.rosterPath, remembered.lastRoster);
    if (options.questionsPath)
        whole(*options.questionsPath, remembered.lastQuestions);
    // Not remembered is no reason to stop the lesson.
    classroom::WriteClassSettings(file, remembered);
}

StartWindowParts WindowStart::Parts()
{
    const fs::path settings = classroom::UserSettingsFolder();
    const classroom::ClassSettings remembered =
        settings.empty() ? classroom::ClassSettings{}
                         : classroom::ReadClassSettings(classroom::ClassSettingsFile(settings));
    return {.lastRoster = remembered.lastRoster,
            .lastQuestions = remembered.lastQuestions,
            .today = LessonsOfToday(m_system.now()),
            .start = [this](const LessonChoice& choice) { return Start(choice); }};
}

StartAttempt WindowStart::Start(const LessonChoice& choice)
{
    classroom::ClassOptions options;
    // The demo's base runs the demo's class, in a lesson of its own (as
    // --demo does), so that its votes never go into a class's lesson; the
    // questions prepared are asked there too, as with --demo --questions.
    options.demo = choice.demo;
    if (!options.demo && !choice.lessonFile.empty()) {
        options.lessonPath = choice.lessonFile;
    } else {
        if (!choice.questionsFile.empty())
            options.questionsPath = choice.questionsFile;
        if (!options.demo) {
            if (!choice.className.empty())
                options.className = choice.className;
            if (!choice.rosterFile.empty())
                options.rosterPath = choice.rosterFile;
            options.anonymous = choice.anonymous;
        }
    }
    // The base first: a start that finds none leaves no lesson file.
    if (!options.demo) {
        const std::unique_ptr<API_USB::Backend> backend = m_system.hidBackend();
        BaseStack stack(*backend, m_system.events);
        if (!stack.api.FindBase())
            return {StartAttempt::Outcome::NoBase, NoUsableBaseMessage(stack.api.UnopenedBase())};
    }
    // What is only noted (a question the file holds that the remotes cannot
    // answer, a roster's line skipped) goes to the error stream, as on the
    // command line: the window closes once the lesson starts.
    std::ostringstream unread;
    classroom::LessonOpening opening = OpenWindowLesson(options, m_system, m_notes ? *m_notes : unread);
    if (!opening.opened)
        return {StartAttempt::Outcome::Failed, LessonWarning(TeachersWords(opening.problem))};
    std::optional<classroom::OpenedLesson>& opened = opening.opened;
    Remember(options);
    m_started = StartedLesson{std::move(options), std::move(*opened)};
    return {StartAttempt::Outcome::Started, {}};
}

}  // namespace ombrivote
