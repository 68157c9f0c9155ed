// Win32Desktop's file dialogs under the system's common dialog: the name
// typed comes back whole (with the suffix added on save), a cancel or a
// stop gives nothing, and the program's current folder stays as it was.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <windows.h>

#include <dlgs.h>
#include <gtest/gtest.h>

#include "link/wide_text_windows.h"
#include "tests/support/message_box_watcher_windows.h"
#include "ui/win32/win32_desktop.h"

namespace ombrivote {
namespace {

using win32::Narrow;
using win32::Widen;

// From a thread of its own: waits for the dialog of `thread`, types `name`
// into its file name box (or cancels for none) and ends it. Gives up after
// 20 s, so that a dialog that never comes fails instead of hanging.
class DialogAnswer {
public:
    explicit DialogAnswer(std::optional<std::wstring> name)
        : m_thread(GetCurrentThreadId()), m_name(std::move(name)), m_answerer([this] { Answer(); })
    {
    }
    ~DialogAnswer()
    {
        if (m_answerer.joinable())
            m_answerer.join();
    }
    bool Answered() const { return m_answered; }

private:
    void Answer()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (const HWND dialog = testing::ShownDialogOf(m_thread)) {
                if (m_name) {
                    // The file name box: a combo box in the newer dialogs,
                    // an edit box in the older.
                    if (!SetDlgItemTextW(dialog, cmb13, m_name->c_str()))
                        SetDlgItemTextW(dialog, edt1, m_name->c_str());
                    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
                } else {
                    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                }
                m_answered = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    DWORD m_thread;
    std::optional<std::wstring> m_name;
    std::atomic<bool> m_answered{false};
    std::thread m_answerer;
};

class Win32FileDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder =
            std::filesystem::temp_directory_path() / ("ombrivote-file-dialog-" + std::to_string(GetCurrentProcessId()));
        std::filesystem::create_directories(m_folder);
        m_before = std::filesystem::current_path();
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_before);
        std::filesystem::remove_all(m_folder);
    }

    std::filesystem::path m_folder;
    std::filesystem::path m_before;
    win32::Win32Desktop m_desktop{"Ombrivote tests"};
};

TEST_F(Win32FileDialog, SaveGivesTheNameTypedWithTheSuffixAdded)
{
    const std::wstring typed = (m_folder / L"scores of 7b").wstring();
    std::optional<std::string> chosen;
    {
        DialogAnswer answer(typed);
        chosen = m_desktop.ChooseFile({.purpose = FileDialog::Purpose::Save,
                                       .title = "Export the lesson",
                                       .filters = {{"Spreadsheet (CSV)", {"*.csv"}}, {"Every file", {"*.*"}}},
                                       .folder = Narrow(m_folder.wstring()),
                                       .fileName = "results.csv",
                                       .defaultSuffix = "csv"});
        EXPECT_TRUE(answer.Answered()) << "no file dialog was shown within 20 s";
    }
    ASSERT_TRUE(chosen);
    EXPECT_EQ(std::filesystem::path(Widen(*chosen)), m_folder / L"scores of 7b.csv");
    EXPECT_EQ(std::filesystem::current_path(), m_before) << "the dialog changed the program's current folder";
}

TEST_F(Win32FileDialog, OpenGivesTheFileChosenAndNothingWhenCancelled)
{
    const std::filesystem::path roster = m_folder / L"classe 7b \u00e9l\u00e8ves.csv";
    std::ofstream(roster) << "name,id\n";
    const FileDialog open{
        .title = "Roster", .filters = {{"Spreadsheet (CSV)", {"*.csv"}}}, .folder = Narrow(m_folder.wstring())};
    std::optional<std::string> chosen;
    {
        DialogAnswer answer(roster.wstring());
        chosen = m_desktop.ChooseFile(open);
        EXPECT_TRUE(answer.Answered()) << "no file dialog was shown within 20 s";
    }
    ASSERT_TRUE(chosen);
    EXPECT_EQ(std::filesystem::path(Widen(*chosen)), roster);

    DialogAnswer cancel(std::nullopt);
    EXPECT_EQ(m_desktop.ChooseFile(open), std::nullopt);
}

// A stop (the console's Ctrl-C) while the dialog stands closes it as a
// cancel. From a thread of its own: the stop once the dialog shows; a
// dialog still there 10 s after it is cancelled, and the test fails.
TEST_F(Win32FileDialog, AStopClosesItAsACancel)
{
    std::atomic<bool> stop{false};
    std::atomic<bool> waited{false};
    m_desktop.CloseOnStop([&stop] { return stop.load(); });
    const DWORD thread = GetCurrentThreadId();
    std::thread stopper([&] {
        const auto waitFor = [thread](bool shown, std::chrono::seconds limit) {
            const auto deadline = std::chrono::steady_clock::now() + limit;
            while (std::chrono::steady_clock::now() < deadline) {
                if ((testing::ShownDialogOf(thread) != nullptr) == shown)
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            return false;
        };
        if (!waitFor(true, std::chrono::seconds(20)))
            return;
        stop = true;
        if (!waitFor(false, std::chrono::seconds(10))) {
            waited = true;
            PostMessageW(testing::ShownDialogOf(thread), WM_COMMAND, IDCANCEL, 0);
        }
    });
    const std::optional<std::string> chosen =
        m_desktop.ChooseFile({.title = "Roster", .folder = Narrow(m_folder.wstring())});
    stopper.join();
    EXPECT_TRUE(stop) << "no file dialog was shown within 20 s";
    EXPECT_FALSE(waited) << "the dialog waited after the stop";
    EXPECT_EQ(chosen, std::nullopt);
}

}  // namespace
}  // namespace ombrivote
