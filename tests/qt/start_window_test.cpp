// The start window in Qt, offscreen, from the keyboard alone: the shared
// scenarios (tests/bindings/start_window_scenarios.h) through Qt's keys and
// widgets. Run() leaves its loop once the window is done.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include "tests/bindings/start_window_scenarios.h"
#include "tests/support/ui_rig.h"
#include "ui/lesson/start_window_layout.h"
#include "ui/qt/qt_start_window.h"

namespace ombrivote {
namespace {

using testing::RunUntil;
using testing::bindings::StartWindowDriver;

// Turns the calls of the shared scenarios into Qt key events and widget lookups on one window.
// Make() has to come first: until then m_window is null, and the calls that look up a control or
// the window dereference it.
class QtStartDriver final : public StartWindowDriver {
public:
    // Joins the two names and nothing more: Path("lessons", "a.csv") gives "/lessons/a.csv", with
    // no file created or looked up.
    std::string Path(std::string_view folder, std::string_view file) const override
    {
        return "/" + std::string(folder) + "/" + std::string(file);
    }
    void Make(std::vector<TodaysLesson> today) override
    {
        // The old window is destroyed before the new one is built. With the assignment alone both
        // would exist for a moment, as make_unique runs first.
        m_window.reset();
        m_window = std::make_unique<QtStartWindow>(Parts(std::move(today)));
    }
    StartWindowBehaviour& Behaviour() override { return m_window->Behaviour(); }
    WindowView& View() override { return *m_window; }
    void Show() override
    {
        // The waits go in this order: the window is on screen, then active, then a control has the
        // focus. A key sent sooner could miss the control it is meant for.
        m_window->Behaviour().Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        // A failed ASSERT leaves just the function it stands in, so the wrapper is what stops
        // Show() when Activate() fails.
        ASSERT_NO_FATAL_FAILURE(Activate());
        ASSERT_TRUE(RunUntil([] { return QApplication::focusWidget() != nullptr; }, 5000))
            << "no control took the focus";
    }
    bool HasFocus(std::string_view control) const override
    {
        // The null check matters: with no focus and no control of that name both sides would be
        // null, and the comparison alone would report a focus.
        return QApplication::focusWidget() != nullptr && QApplication::focusWidget() == Child<QWidget>(control);
    }
    bool WindowShown() const override { return m_window->isVisible(); }
    bool ControlShown(std::string_view control) const override
    {
        // isVisibleTo() asks whether the control would be seen with the window shown, so the
        // answer does not depend on the window being on screen.
        return Child<QWidget>(control)->isVisibleTo(m_window.get());
    }
    std::string AccessibleName(std::string_view control) const override
    {
        return Child<QWidget>(control)->accessibleName().toStdString();
    }
    int Rows(std::string_view list) const override { return Child<QListWidget>(list)->count(); }
    std::string Row(std::string_view list, int row) const override
    {
        return Child<QListWidget>(list)->item(row)->text().toStdString();
    }
    void Press(Key key) override
    {
        // Indexed by the value of Key, so the order here has to follow the order of its
        // enumerators.
        static constexpr Qt::Key keys[] = {Qt::Key_Tab, Qt::Key_Space, Qt::Key_Down, Qt::Key_Escape};
        QTest::keyClick(Focus(), keys[static_cast<int>(key)]);
    }
    void Type(std::string_view text) override { QTest::keyClicks(Focus(), QString::fromUtf8(text)); }
    // Its button is clicked as a click is drawn (Qt's animateClick), a
    // moment later.
    void Alt(char letter, std::size_t tries) override
    {
        // Counts on from Key_A, so 'c' gives Key_A + 2. The letter has to be lower case; 'C' would
        // give a negative offset.
        const auto key = static_cast<Qt::Key>(Qt::Key_A + (letter - 'a'));
        QTest::keyClick(Focus(), key, Qt::AltModifier);
        // tries is the total number of attempts recorded so far, not the number this key adds.
        ASSERT_TRUE(RunUntil([&] { return this->tried.size() >= tries; }, 5000))
            << "Alt+" << letter << " started nothing";
    }
    std::optional<LessonChoice> Run(const std::function<bool()>& stop) override { return m_window->Run(stop); }
    std::optional<LessonChoice> RunPressing(std::string_view letters, bool& limitReached) override
    {
        const std::string keys(letters);
        // Queued before Run() blocks, so the letters are pressed from inside its event loop. The
        // lambda holds its own copy of them.
        QTimer::singleShot(0, m_window.get(), [this, keys] {
            ASSERT_NO_FATAL_FAILURE(Activate());
            // The first letter waits for one recorded attempt, the second for two, so a letter is
            // not pressed before the one ahead of it has taken effect.
            for (std::size_t i = 0; i < keys.size(); ++i)
                ASSERT_NO_FATAL_FAILURE(Alt(keys[i], i + 1));
        });
        QTimer::singleShot(10000, m_window.get(), [&] {
            limitReached = true;
            m_window->close();
        });
        return m_window->Run([] { return false; });
    }

private:
    // Finds a control by its object name and type, and gives null when there is none. The length
    // is passed along because a string_view need not end in a zero byte.
    template <typename T>
    T* Child(std::string_view name) const
    {
        return m_window->findChild<T*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    // Falls back to the window, so that a key has a receiver even when no control holds the focus.
    QWidget* Focus() const { return QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get(); }
    // The Alt keys work in the active window.
    void Activate()
    {
        // activateWindow() is just a request to the window system, hence the wait after it.
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get())) << "the window did not become active";
    }

    std::unique_ptr<QtStartWindow> m_window;
};

OMBRIVOTE_RUN_SCENARIOS(Qt, StartWindow, QtStartDriver, testing::bindings::StartWindowScenarios,
                        testing::bindings::StartWindowToolkitOnly)

}  // namespace
}  // namespace ombrivote
