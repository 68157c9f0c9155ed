// One lesson session, as run and the teacher's window make it: at its end a
// lesson file made for it is removed when it holds nothing (the base could
// not be used, or, as the window asks, the lesson was left as it was made),
// and kept otherwise; one gone on with is never removed. The engine is taken
// down before the file is closed, and a listener gone hears nothing more.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "classroom/lesson_run.h"
#include "classroom/lesson_session.h"
#include "sim/simulated_hid_bus.h"
#include "tests/votelog/scripted_console.h"

namespace ombrivote::classroom {
namespace {

namespace fs = std::filesystem;

class LessonSessionEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("ombrivote-lesson-session-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // A new lesson in the test's folder, or with `goOn` the one of `file`.
    OpenedLesson Open(const std::optional<fs::path>& goOn = std::nullopt)
    {
        ClassOptions options;
        options.folder = m_dir.string();
        if (goOn)
            options.lessonPath = goOn->string();
        std::ostringstream err;
        LessonOpening opening = OpenLesson(options, System(), err);
        EXPECT_TRUE(opening.opened) << ConsoleLine(opening.problem) << err.str();
        return std::move(*opening.opened);
    }
    // A system whose HID devices hold no base.
    ClassSystem System()
    {
        return {m_console, [] { return std::make_unique<sim::SimulatedHidBus>(); }, [] { return 1'800'000'000'000; }};
    }

    fs::path m_dir;
    testing::ScriptedConsole m_console;
};

TEST_F(LessonSessionEnd, DropsOnlyALessonMadeForItThatHoldsNothing)
{
    const struct {
        const char* what;
        SessionBase base;
        bool dropWhenLeftUnused;
        bool titled;  // a question given a title, once started
        bool started;
        bool kept;
    } cases[] = {
        {"run without a base", SessionBase::System, false, false, false, false},
        {"run on the demo, nothing done", SessionBase::DemoClass, false, false, true, true},
        {"window without a base", SessionBase::System, true, false, false, false},
        {"window on the demo, left as it was made", SessionBase::DemoClass, true, false, true, false},
        {"window on the demo, a question titled", SessionBase::DemoClass, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path file;
        {
            OpenedLesson opened = Open();
            ASSERT_TRUE(opened.created);
            file = opened.store->File();
            LessonSession session(std::move(opened), System(), m_console, {c.base, c.dropWhenLeftUnused});
            ASSERT_EQ(session.LessonFile(), file);
            ASSERT_TRUE(fs::exists(file));
            EXPECT_EQ(session.Start(), c.started);
            if (c.titled)
                ASSERT_TRUE(session.Engine().SetTitle(0, "Cells")) << session.Engine().Refusal();
        }
        EXPECT_EQ(fs::exists(file), c.kept);
        for (const char* suffix : {"-wal", "-shm"})
            EXPECT_EQ(fs::exists(file.string() + suffix), false) << suffix;
    }
}

TEST_F(LessonSessionEnd, NeverDropsALessonGoneOnWith)
{
    fs::path file;
    {
        OpenedLesson opened = Open();
        file = opened.store->File();
        LessonSession session(std::move(opened), System(), m_console, {SessionBase::DemoClass});
        ASSERT_TRUE(session.Start());
    }
    ASSERT_TRUE(fs::exists(file));
    for (const bool dropWhenLeftUnused : {false, true}) {
        SCOPED_TRACE(dropWhenLeftUnused);
        OpenedLesson opened = Open(file);
        ASSERT_FALSE(opened.created);
        {
            LessonSession session(std::move(opened), System(), m_console, {SessionBase::System, dropWhenLeftUnused});
            EXPECT_FALSE(session.Start());
        }
        EXPECT_TRUE(fs::exists(file));
    }
}

TEST_F(LessonSessionEnd, AListenerGoneHearsNothingMore)
{
    LessonSession session(Open(), System(), m_console, {SessionBase::DemoClass, true});
    int heard = 0;
    std::optional<LessonSession::Listening> listening;
    listening.emplace(session, [&heard](const lesson::EngineEvent&) { ++heard; });
    ASSERT_TRUE(session.Start());
    ASSERT_TRUE(session.Engine().OpenQuestion()) << session.Engine().Refusal();
    const int whileListening = heard;
    EXPECT_GT(whileListening, 0) << "opening a question reported nothing";
    listening.reset();
    ASSERT_TRUE(session.Engine().CloseQuestion()) << session.Engine().Refusal();
    EXPECT_EQ(heard, whileListening);
}

}  // namespace
}  // namespace ombrivote::classroom
