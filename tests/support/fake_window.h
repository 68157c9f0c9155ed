// A window without a toolkit, for the behaviour tests: a WindowView that
// keeps each control's text, visibility and value as the layout starts them,
// timers that fire only when the test says so, and a Desktop that records
// message boxes and holds a list of loaded windows.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/framework/desktop.h"
#include "ui/framework/window_events.h"
#include "ui/framework/window_layout.h"
#include "ui/framework/window_view.h"

namespace ombrivote::testing {

class FakeWindow final : public WindowView {
public:
    struct Control {
        std::string text;
        bool visible = true;
        bool checked = false;
        bool enabled = true;
        bool timerOn = false;
        int timerStarts = 0;         // how often the timer was turned on
        chart::ChartCounts chart{};  // what a chart was last given
        int chartUpdates = 0;
        std::vector<std::string> rows{};  // a list's rows
        int selectedRow = -1;
    };

    explicit FakeWindow(const WindowLayout& layout) : m_layout(layout)
    {
        for (const ControlLayout& control : layout.controls)
            m_controls[std::string(control.name)] = {std::string(control.text), control.visible, control.checked,
                                                     control.enabled};
        m_enabled = layout.enabled;
    }

    void Bind(WindowEvents& events) { m_events = &events; }

    // ---- WindowView ----
    std::string Text(std::string_view control) const override { return At(control).text; }
    void SetText(std::string_view control, std::string_view text) override { At(control).text = text; }
    void SetVisible(std::string_view control, bool visible) override { At(control).visible = visible; }
    void SetEnabled(std::string_view control, bool enabled) override { At(control).enabled = enabled; }
    void SetChart(std::string_view chart, const chart::ChartCounts& counts) override
    {
        Control& c = At(chart);
        c.chart = counts;
        ++c.chartUpdates;
    }
    void SetListRows(std::string_view list, const std::vector<std::string>& rows) override
    {
        Control& c = At(list);
        c.rows = rows;
        c.selectedRow = rows.empty() ? -1 : 0;
    }
    int SelectedRow(std::string_view list) const override { return At(list).selectedRow; }
    bool Checked(std::string_view checkBox) const override { return At(checkBox).checked; }
    void SetTimerOn(std::string_view timer, bool on) override
    {
        Control& t = At(timer);
        t.timerOn = on;
        t.timerStarts += on;
    }
    bool TimerOn(std::string_view timer) const override { return At(timer).timerOn; }
    void SetCaption(std::string_view caption) override { m_caption = caption; }
    void ShowWindow() override
    {
        m_shown = true;
        ++m_shows;
    }
    void HideWindow() override { m_shown = false; }
    bool WindowEnabled() const override { return m_enabled; }

    // ---- what a user and the toolkit do ----
    // Fires a timer, as the toolkit does for one that is on; false for one
    // that is off.
    bool Fire(std::string_view timer)
    {
        if (!TimerOn(timer))
            return false;
        m_events->Timer(timer);
        return true;
    }
    // Clicks a button, or toggles the check box and reports its click; a
    // disabled control takes no click (false).
    bool Click(std::string_view control)
    {
        if (!At(control).enabled)
            return false;
        const ControlLayout* layout = m_layout.Control(control);
        if (layout && layout->kind == ControlKind::CheckBox)
            At(control).checked = !At(control).checked;
        m_events->Click(control);
        return true;
    }
    // Selects a row of a list, as the user's arrow keys or click do.
    void Select(std::string_view list, int row)
    {
        Control& c = At(list);
        if (row >= 0 && row < static_cast<int>(c.rows.size()))
            c.selectedRow = row;
    }
    // Presses a key with no text box focused: true when the window took it.
    bool Press(const KeyPress& key) { return m_events->KeyPressed(key); }
    bool PressLetter(char letter) { return Press({KeyPress::Named::Letter, letter}); }

    // Types a text into a text box, as the user would.
    void Type(std::string_view textBox, std::string_view text)
    {
        At(textBox).text = text;
        m_events->Changed(textBox);
    }
    // The user leaves a text box (the focus goes elsewhere, or Enter).
    void Leave(std::string_view textBox) { m_events->EditingDone(textBox); }
    // Esc pressed in a text box: the box is left, and the key goes on to
    // the window; true when the window took it.
    bool EscapeFrom(std::string_view textBox)
    {
        m_events->EditingDone(textBox);
        return Press({.key = KeyPress::Named::Escape, .inTextBox = true});
    }
    // A close request; the window is hidden when it goes ahead.
    bool Close(CloseOrigin origin)
    {
        const bool closes = m_events->CloseRequested(origin);
        if (closes)
            m_shown = false;
        return closes;
    }

    bool Visible(std::string_view control) const { return At(control).visible; }
    const Control& State(std::string_view control) const { return At(control); }
    bool Shown() const { return m_shown; }
    int Shows() const { return m_shows; }
    // The title the behaviour gave the window; empty: its layout's caption.
    const std::string& Caption() const { return m_caption; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

private:
    Control& At(std::string_view name) { return m_controls.at(std::string(name)); }
    const Control& At(std::string_view name) const { return m_controls.at(std::string(name)); }

    const WindowLayout& m_layout;
    std::map<std::string, Control> m_controls;
    WindowEvents* m_events = nullptr;
    bool m_enabled = true;
    bool m_shown = false;
    int m_shows = 0;
    std::string m_caption;
};

class FakeDesktop final : public Desktop {
public:
    // Called while a box is shown, before it is dismissed.
    std::function<void(const MessageBoxText&)> onShow;

    void ShowMessageBox(const MessageBoxText& box) override
    {
        m_boxes.push_back(box);
        if (onShow)
            onShow(box);
    }

    // What the next file dialogs answer, in order; a dialog with no answer
    // left is cancelled.
    std::deque<std::optional<std::string>> fileAnswers;

    std::optional<std::string> ChooseFile(const FileDialog& dialog) override
    {
        m_fileDialogs.push_back(dialog);
        if (fileAnswers.empty())
            return std::nullopt;
        std::optional<std::string> answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }

    std::vector<std::shared_ptr<LoadedWindow>> LoadedWindowsOtherThan(const WindowView& window) override
    {
        std::vector<std::shared_ptr<LoadedWindow>> others;
        for (const Loaded& loaded : m_loaded) {
            if (loaded.window != &window)
                others.push_back(std::make_shared<Unloader>(*loaded.window));
        }
        return others;
    }

    // Adds a window to the list of loaded windows, at its end.
    void Load(FakeWindow& window) { m_loaded.push_back({&window}); }

    const std::vector<MessageBoxText>& Boxes() const { return m_boxes; }
    const std::vector<FileDialog>& FileDialogs() const { return m_fileDialogs; }

private:
    struct Loaded {
        FakeWindow* window;
    };
    class Unloader final : public LoadedWindow {
    public:
        explicit Unloader(FakeWindow& window) : m_window(window) {}
        void Unload() override { m_window.Close(CloseOrigin::Program); }

    private:
        FakeWindow& m_window;
    };

    std::vector<Loaded> m_loaded;
    std::vector<MessageBoxText> m_boxes;
    std::vector<FileDialog> m_fileDialogs;
};

}  // namespace ombrivote::testing
