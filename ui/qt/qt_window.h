// A window of the program in Qt 6 Widgets, built from its layout
// (ui/framework/window_layout.h), and the view (ui/framework/window_view.h) through which its
// behaviour sees it. Holds no behaviour of its own: it hands clicks, timer
// ticks and close requests to the behaviour bound to it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <QSize>
#include <QWidget>

#include "ui/framework/window_events.h"
#include "ui/framework/window_layout.h"
#include "ui/framework/window_rules.h"
#include "ui/framework/window_view.h"

class QCloseEvent;
class QString;
class QMouseEvent;
class QMoveEvent;
class QResizeEvent;
class QTimer;

namespace ombrivote {

class QtWindow : public QWidget, public WindowView {
    Q_OBJECT

public:
    // Creates the window and its controls, hidden; each control and timer
    // carries its layout name as object name.
    explicit QtWindow(const WindowLayout& layout, QWidget* parent = nullptr);

    // The behaviour that gets the window's events from now on.
    void Bind(WindowEvents& events) { m_events = &events; }

    // ---- WindowView ----
    std::string Text(std::string_view control) const override;
    void SetText(std::string_view control, std::string_view text) override;
    void SetVisible(std::string_view control, bool visible) override;
    void SetEnabled(std::string_view control, bool enabled) override;
    void SetChart(std::string_view chart, const chart::ChartCounts& counts) override;
    void SetListRows(std::string_view list, const std::vector<std::string>& rows) override;
    int SelectedRow(std::string_view list) const override;
    bool Checked(std::string_view checkBox) const override;
    void SetTimerOn(std::string_view timer, bool on) override;
    bool TimerOn(std::string_view timer) const override;
    void SetCaption(std::string_view caption) override;
    void ShowWindow() override;
    void HideWindow() override;
    bool WindowEnabled() const override { return isEnabled(); }

protected:
    // Closes from the window system (spontaneous events: the close button,
    // the system menu, Alt+F4) and the program's own closes go to the
    // behaviour, which accepts or refuses them.
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // In a resizable window, the controls that follow or grow with its
    // edges are placed again (PlaceInClient).
    void resizeEvent(QResizeEvent* event) override;
    // Keys pressed in the window or any of its controls other than a text
    // box go to the behaviour first (WindowEvents::KeyPressed); those it
    // takes go no further. Enter and Esc in a text box give the focus to the
    // window, and Esc then goes to the behaviour as well.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControl(const ControlLayout& control);
    void CreateTimer(const ControlLayout& control);
    QString TranslatedText(const ControlLayout& control) const;
    // A read-only box's text, as its font shows it, scrolled as it was.
    void SetReadOnlyText(const ControlLayout& layout, std::string_view text);
    // Hands the control's clicks and typing to the bound behaviour.
    void Wire(QWidget& widget, const ControlLayout& control);
    void SetTabOrder();
    void DrawDisabledAsEnabled();
    ScreenRect WorkArea() const;
    ScreenSize OuterSize() const;
    void CentreOnWorkArea();
    QWidget* Control(std::string_view name) const;
    QTimer* Timer(std::string_view name) const;

    const WindowLayout& m_layout;
    WindowEvents* m_events = nullptr;
    std::map<std::string, QWidget*, std::less<>> m_controls;
    std::map<std::string, QTimer*, std::less<>> m_timers;
    StartPlacement m_placement{m_layout.start};
    // The outer size the window was centred with at its first show, until a
    // window manager's frame has been taken into account.
    QSize m_centredOuterSize;
};

}  // namespace ombrivote
