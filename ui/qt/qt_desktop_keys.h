// The lesson strip's desktop keys in Qt: grabbed on the X server's root
// window, so that they reach the strip while another program (the
// slideshow) has the keyboard; each press goes to `pressed`. A window
// system that gives no program another's keys (Wayland) is said in words.
#pragma once

#include <QAbstractNativeEventFilter>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "ui/lesson/lesson_strip_keys.h"

namespace ombrivote {

class QtDesktopKeys final : public QAbstractNativeEventFilter {
public:
    explicit QtDesktopKeys(std::function<void(StripAction)> pressed);
    ~QtDesktopKeys() override;
    QtDesktopKeys(const QtDesktopKeys&) = delete;
    QtDesktopKeys& operator=(const QtDesktopKeys&) = delete;

    // Grabs `keys` (those held already are let go first). Empty when every
    // key is grabbed; otherwise one line for the teacher saying what could
    // not be had and why.
    std::string Grab(std::span<const StripKey> keys);
    // Lets every grabbed key go.
    void Release();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Grabbed {
        unsigned keycode;
        unsigned modifiers;
        StripAction action;
    };

    std::function<void(StripAction)> m_pressed;
    std::vector<Grabbed> m_grabbed;
    unsigned m_ignored = 0;  // Caps Lock and Num Lock, whatever their state
    bool m_filtering = false;
};

}  // namespace ombrivote
