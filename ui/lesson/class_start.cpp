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

StartWindowParts WindowStart::Parts()
{
    const fs::path settings = classroom::UserSettingsFolder();
    return {.lastRoster = settings.empty()
                              ? std::string()
                              : classroom::ReadClassSettings(classroom::ClassSettingsFile(settings)).lastRoster,
            .today = LessonsOfToday(m_system.now()),
            .start = [this](const LessonChoice& choice) { return Start(choice); }};
}

StartAttempt WindowStart::Start(const LessonChoice& choice)
{
    classroom::ClassOptions options;
    // The demo's base runs the demo's class, in a lesson of its own (as
    // --demo does), so that its votes never go into a class's lesson.
    options.demo = choice.demo;
    if (!options.demo && !choice.lessonFile.empty()) {
        options.lessonPath = choice.lessonFile;
    } else if (!options.demo) {
        if (!choice.className.empty())
            options.className = choice.className;
        if (!choice.rosterFile.empty())
            options.rosterPath = choice.rosterFile;
        options.anonymous = choice.anonymous;
    }
    // The base first: a start that finds none leaves no lesson file.
    if (!options.demo) {
        const std::unique_ptr<API_USB::Backend> backend = m_system.hidBackend();
        BaseStack stack(*backend, m_system.events);
        if (!stack.api.FindBase())
            return {StartAttempt::Outcome::NoBase, NoUsableBaseMessage(stack.api.UnopenedBase())};
    }
    std::ostringstream notes;
    classroom::LessonOpening opening = OpenWindowLesson(options, m_system, notes);
    if (!opening.opened)
        return {StartAttempt::Outcome::Failed, LessonWarning(TeachersWords(opening.problem))};
    std::optional<classroom::OpenedLesson>& opened = opening.opened;
    if (options.rosterPath) {
        const fs::path settings = classroom::UserSettingsFolder();
        std::error_code error;
        const fs::path roster = fs::absolute(PathOfText(*options.rosterPath), error);
        // Not remembered is no reason to stop the lesson.
        if (!settings.empty() && !error)
            classroom::WriteClassSettings(classroom::ClassSettingsFile(settings), {Shown(roster)});
    }
    m_started = StartedLesson{std::move(options), std::move(*opened)};
    return {StartAttempt::Outcome::Started, {}};
}

}  // namespace ombrivote
