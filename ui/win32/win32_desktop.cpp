#include "ui/win32/win32_desktop.h"

#include <algorithm>
#include <cwchar>

#include <windows.h>

#include <commdlg.h>

#include "link/wide_text_windows.h"
#include "ui/win32/win32_window.h"

namespace ombrivote::win32 {

namespace {

// The stop check of the box or dialog that stands now, for its timer.
thread_local const std::function<bool()>* t_stopRequested = nullptr;

// Esc on each dialog of the thread: a box, a file dialog.
BOOL CALLBACK CancelDialog(HWND window, LPARAM)
{
    wchar_t kind[16] = {};
    if (GetClassNameW(window, kind, 16) > 0 && std::wcscmp(kind, L"#32770") == 0)
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}

// A thread timer: the box's or dialog's own message loop delivers it.
void CALLBACK CheckStop(HWND, UINT, UINT_PTR, DWORD)
{
    if (t_stopRequested && (*t_stopRequested)())
        EnumThreadWindows(GetCurrentThreadId(), CancelDialog, 0);
}

}  // namespace

// One window of the list; Unload finds it again by its place in the list,
// so that a window gone meanwhile is skipped.
class Win32Desktop::Loaded final : public LoadedWindow {
public:
    Loaded(Win32Desktop& desktop, Win32Window& window) : m_desktop(desktop), m_window(window) {}

    void Unload() override
    {
        const auto& windows = m_desktop.m_windows;
        if (std::find(windows.begin(), windows.end(), &m_window) != windows.end())
            m_window.RequestClose(CloseOrigin::Program);
    }

private:
    Win32Desktop& m_desktop;
    Win32Window& m_window;
};

Win32Desktop::Win32Desktop(std::string programTitle) : m_programTitle(std::move(programTitle)) {}

void Win32Desktop::AddWindow(Win32Window& window)
{
    m_windows.push_back(&window);
}

void Win32Desktop::RemoveWindow(Win32Window& window)
{
    m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), &window), m_windows.end());
}

void Win32Desktop::ShowMessageBox(const MessageBoxText& box)
{
    const std::string& title = box.title.empty() ? m_programTitle : box.title;
    // Task-modal: the thread's windows take no input until it is dismissed,
    // as a Qt box keeps the application's.
    UINT flags = MB_OK | MB_TASKMODAL;
    if (box.icon == MessageIcon::Information)
        flags |= MB_ICONINFORMATION;
    else if (box.icon == MessageIcon::Warning)
        flags |= MB_ICONWARNING;
    RunModal([&] { MessageBoxW(nullptr, Widen(box.text).c_str(), Widen(title).c_str(), flags); });
}

void Win32Desktop::RunModal(const std::function<void()>& show) const
{
    if (!m_stopRequested) {
        show();
        return;
    }
    constexpr UINT StopCheckMs = 200;
    const std::function<bool()>* outer = t_stopRequested;
    t_stopRequested = &m_stopRequested;
    const UINT_PTR timer = SetTimer(nullptr, 0, StopCheckMs, &CheckStop);
    show();
    if (timer)
        KillTimer(nullptr, timer);
    t_stopRequested = outer;
}

std::optional<std::string> Win32Desktop::ChooseFile(const FileDialog& dialog)
{
    // "Spreadsheet (CSV)\0*.csv\0...\0\0": each filter's name and its
    // patterns joined by ';', each ended by a NUL, the list by another.
    std::wstring filters;
    for (const FileFilter& filter : dialog.filters) {
        filters += Widen(filter.name);
        filters += L'\0';
        for (std::size_t i = 0; i < filter.patterns.size(); ++i)
            filters += (i ? L";" : L"") + Widen(filter.patterns[i]);
        filters += L'\0';
    }
    filters += L'\0';
    const std::wstring title = Widen(dialog.title);
    const std::wstring folder = Widen(dialog.folder);
    const std::wstring suffix = Widen(dialog.defaultSuffix);
    // Long paths are allowed for; the buffer holds the name offered at start.
    std::wstring file = Widen(dialog.fileName);
    file.resize(32768, L'\0');

    OPENFILENAMEW chosen{};
    chosen.lStructSize = sizeof chosen;
    chosen.hwndOwner = GetActiveWindow();
    chosen.lpstrFilter = dialog.filters.empty() ? nullptr : filters.c_str();
    chosen.nFilterIndex = 1;
    chosen.lpstrFile = file.data();
    chosen.nMaxFile = static_cast<DWORD>(file.size());
    chosen.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    chosen.lpstrTitle = title.empty() ? nullptr : title.c_str();
    chosen.lpstrDefExt = suffix.empty() ? nullptr : suffix.c_str();
    // The dialog would otherwise make the chosen folder the program's
    // current one, and relative paths would change their meaning.
    chosen.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    const bool save = dialog.purpose == FileDialog::Purpose::Save;
    chosen.Flags |= save ? OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN : OFN_FILEMUSTEXIST;
    // False both for a cancel and for a fault of the dialog
    // (CommDlgExtendedError); either way no file was chosen.
    bool chose = false;
    RunModal([&] { chose = save ? GetSaveFileNameW(&chosen) : GetOpenFileNameW(&chosen); });
    if (!chose)
        return std::nullopt;
    return Narrow(file.c_str());
}

std::vector<std::shared_ptr<LoadedWindow>> Win32Desktop::LoadedWindowsOtherThan(const WindowView& window)
{
    std::vector<std::shared_ptr<LoadedWindow>> loaded;
    for (Win32Window* each : m_windows) {
        if (each != &window)
            loaded.push_back(std::make_shared<Loaded>(*this, *each));
    }
    return loaded;
}

std::string Win32Desktop::ProgramTitle()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name(path, length);
    if (const auto slash = name.find_last_of(L"\\/"); slash != std::wstring::npos)
        name.erase(0, slash + 1);
    if (name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".exe") == 0)
        name.resize(name.size() - 4);
    return Narrow(name);
}

}  // namespace ombrivote::win32
