/*
 * Grabs key combinations on the X root window and turns their presses into strip actions. Grab
 * finds the keycodes of each key, asks the server for them under every lock state and records what
 * it was given in m_grabbed. The native event filter compares each key press with that list, and
 * Release gives the keys back, empties the list and removes the filter. Without an X11 connection
 * nothing is grabbed, and Grab returns a sentence for the teacher instead.
 */
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QGuiApplication>

#include <cstdlib>
#include <memory>
#include <utility>

#include "ui/framework/translation.h"
#include "ui/lesson/lesson_strip_behaviour.h"
#include "ui/qt/qt_desktop_keys.h"

namespace ombrivote {

namespace {

constexpr std::uint32_t NumLockSym = 0xff7f;

// Replies and errors from xcb are allocated with malloc and belong to the caller, who must free
// them.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Qt's own connection, null without an application or on another window system. It is borrowed and
// must not be closed here.
xcb_connection_t* Connection()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The keycodes that give `keysym` without a level shift, from the server's
// keyboard map.
std::vector<xcb_keycode_t> KeycodesOf(xcb_connection_t* connection, std::uint32_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // Both ends count: keycodes 8 to 255 make 248.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    Reply<xcb_get_keyboard_mapping_reply_t> map(
        xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count)),
            nullptr),
        &std::free);
    std::vector<xcb_keycode_t> codes;
    if (!map)
        return codes;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int per = map->keysyms_per_keycode;
    // The map is one row of `per` keysyms for each keycode. With a minimum of 8 and 7 per row,
    // keycode 38 is k = 30 and its first two entries are 210 and 211.
    for (int k = 0; k < count; ++k)
        for (int level = 0; level < std::min(per, 2); ++level)
            if (syms[k * per + level] == keysym) {
                codes.push_back(static_cast<xcb_keycode_t>(setup->min_keycode + k));
                // Lists a keycode once even if both entries match; several keycodes may still give
                // the same keysym.
                break;
            }
    return codes;
}

// The modifier bit that Num Lock sets, from the server's modifier map.
unsigned NumLockMask(xcb_connection_t* connection)
{
    const std::vector<xcb_keycode_t> numLock = KeycodesOf(connection, NumLockSym);
    Reply<xcb_get_modifier_mapping_reply_t> map(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr), &std::free);
    if (!map || numLock.empty())
        return XCB_MOD_MASK_2;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(map.get());
    // The eight rows stand in the order of the modifier bits: Shift, Lock, Control, Mod1 to Mod5.
    // Num Lock found in row 4 gives 1 << 4 = 16, which is Mod2, also the fallback when nothing is
    // found.
    for (int modifier = 0; modifier < 8; ++modifier)
        for (int k = 0; k < map->keycodes_per_modifier; ++k)
            for (xcb_keycode_t code : numLock)
                if (codes[modifier * map->keycodes_per_modifier + k] == code)
                    return 1u << modifier;
    return XCB_MOD_MASK_2;
}

std::uint32_t KeysymOf(char key)
{
    // Letters by their lower-case keysym, as the keyboard map lists them.
    return key >= 'A' && key <= 'Z' ? static_cast<std::uint32_t>(key - 'A' + 'a') : static_cast<std::uint32_t>(key);
}

// Alt is taken as Mod1, without a lookup in the modifier map such as Num Lock gets.
unsigned ModifiersOf(const DesktopKey& key)
{
    unsigned modifiers = 0;
    if (key.ctrl)
        modifiers |= XCB_MOD_MASK_CONTROL;
    if (key.alt)
        modifiers |= XCB_MOD_MASK_1;
    if (key.shift)
        modifiers |= XCB_MOD_MASK_SHIFT;
    return modifiers;
}

std::string T(std::string_view text)
{
    return Translate("LessonStrip", text);
}

}  // namespace

QtDesktopKeys::QtDesktopKeys(std::function<void(StripAction)> pressed) : m_pressed(std::move(pressed)) {}

QtDesktopKeys::~QtDesktopKeys()
{
    // The grabs belong to the X connection, not to this object, and would outlive it.
    Release();
}

std::string QtDesktopKeys::Grab(std::span<const StripKey> keys)
{
    Release();
    xcb_connection_t* connection = Connection();
    if (!connection)
        return QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
                   ? T("Under Wayland no program can take keys from the slideshow: use the strip's buttons.")
                   : T("The desktop's keys cannot be had here: use the strip's buttons.");
    const unsigned numLock = NumLockMask(connection);
    m_ignored = numLock | XCB_MOD_MASK_LOCK;
    // X matches a grab's modifiers exactly, so a grab without the lock bits would miss the key
    // while Caps Lock or Num Lock is on. Ctrl+Alt is 4 + 8 = 12; with Num Lock on 16 it is grabbed
    // as 12, 14, 28 and 30.
    const unsigned locks[] = {0, XCB_MOD_MASK_LOCK, numLock, XCB_MOD_MASK_LOCK | numLock};
    std::string taken;
    for (const StripKey& key : keys) {
        const std::vector<xcb_keycode_t> codes = KeycodesOf(connection, KeysymOf(key.key.key));
        // A key that the keyboard map does not contain is reported like one that was refused.
        bool held = !codes.empty();
        for (xcb_keycode_t code : codes)
            for (unsigned lock : locks) {
                const unsigned modifiers = ModifiersOf(key.key) | lock;
                // The check waits for the server's answer, so a refusal is known here and does not
                // turn up later in Qt's event loop.
                Reply<xcb_generic_error_t> error(
                    xcb_request_check(connection, xcb_grab_key_checked(connection, 0, Root(connection),
                                                                       static_cast<std::uint16_t>(modifiers), code,
                                                                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)),
                    &std::free);
                // One refused combination is enough to report the key, but those that were granted
                // stay grabbed and are recorded for Release.
                if (error)
                    held = false;
                else
                    m_grabbed.push_back({code, modifiers, key.action});
            }
        if (!held)
            taken += (taken.empty() ? "" : ", ") + DesktopKeyName(key.key);
    }
    if (!m_grabbed.empty() && !m_filtering) {
        qApp->installNativeEventFilter(this);
        m_filtering = true;
    }
    return taken.empty() ? std::string() : StripKeysHeldElsewhere(taken);
}

void QtDesktopKeys::Release()
{
    if (xcb_connection_t* connection = Connection()) {
        for (const Grabbed& key : m_grabbed)
            xcb_ungrab_key(connection, static_cast<xcb_keycode_t>(key.keycode), Root(connection),
                           static_cast<std::uint16_t>(key.modifiers));
        // Ungrab requests wait in xcb's buffer; the flush sends them now.
        xcb_flush(connection);
    }
    m_grabbed.clear();
    // The application may already be gone when the destructor calls this.
    if (m_filtering && qApp)
        qApp->removeNativeEventFilter(this);
    m_filtering = false;
}

bool QtDesktopKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result)
{
    (void)result;
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by another client.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    // Drops the lock bits and the mouse button bits above 0xff. Ctrl+Alt with Num Lock on arrives
    // as 28 and becomes 12, as do all four recorded entries.
    const unsigned state = press->state & ~m_ignored & 0xff;
    for (const Grabbed& key : m_grabbed)
        if (key.keycode == press->detail && (key.modifiers & ~m_ignored) == state) {
            // Returning right after the call gives one action per press, though four entries
            // match, and lets the callback change m_grabbed, for instance by hiding the strip.
            m_pressed(key.action);
            return true;
        }
    return false;
}

}  // namespace ombrivote
