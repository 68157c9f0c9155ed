/*
 * Copies the base's LCD lines, frequency pair and polling state into the view on every refresh
 * tick, and turns clicks on answer buttons into presses at the base. The text boxes of the view
 * are the one store of the remote IDs: RemoteID reads them back whenever buttons are enabled or a
 * press is made. Controls are recognised by the names that the layout's functions build, so an
 * event with another name has no effect.
 */
#include "ui/virtual_base/virtual_base_behaviour.h"

#include <cctype>
#include <cstdio>

#include "protocol/lcd_text.h"
#include "protocol/utf8.h"
#include "sim/simulated_base.h"
#include "ui/framework/window_view.h"

namespace ombrivote {

namespace {

namespace names = virtual_base;

constexpr char32_t Unprintable = 0x00B7;  // middle dot
constexpr std::size_t RemoteIDDigits = 6;

// The IDs the remotes carry when the window opens; each can be edited.
constexpr std::array<std::uint32_t, names::RemoteCount> StartRemoteIDs = {
    0x12ABCD,
    0x0A1B2C,
    0x3C4D5E,
    0x7F0011,
};

constexpr std::uint8_t FirstFrequencyByte = 0x21;
constexpr std::uint8_t SecondFrequencyByte = 0x41;
constexpr int FrequencyCodes = 4;

// The character the virtual LCD shows for a byte the program wrote; control
// bytes and the ones the code page leaves unassigned show as a middle dot.
char32_t ShownCodePoint(std::uint8_t byte)
{
    const char32_t codePoint = Windows1252CodePoint(byte);
    // Tests the code point, not the byte: byte 0x80 is the euro sign, U+20AC, and must pass, while
    // a byte test for 0x7F..0x9F would drop it.
    if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0))
        return Unprintable;
    return codePoint;
}

std::string FrequencyLetter(std::uint8_t byte, std::uint8_t first)
{
    // The offset from `first` picks the letter: 0x23 with first 0x21 gives "C", as does 0x43 with
    // 0x41, while 0x25 with 0x21 falls outside and becomes "0x25".
    if (byte >= first && byte < first + FrequencyCodes)
        return std::string(1, static_cast<char>('A' + (byte - first)));
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x", byte);
    return hex;
}

std::string RemoteIDText(std::uint32_t remoteID)
{
    char hex[8];
    // Padded with zeros, so that 0x0A1B2C fills all six places; RemoteID would take five digits
    // for an incomplete ID.
    std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(remoteID));
    return hex;
}

}  // namespace

std::string LcdLineText(const std::string& lineBytes)
{
    std::string text;
    for (const char byte : lineBytes)
        AppendUtf8(text, ShownCodePoint(static_cast<std::uint8_t>(byte)));
    return text;
}

std::string FrequencyPairText(std::pair<std::uint8_t, std::uint8_t> pair)
{
    // Both bytes must be zero; with one zero the pair is still shown, 0x00 and 0x41 as "0x00 / A".
    if (pair.first == 0 && pair.second == 0)
        return "not set";
    return FrequencyLetter(pair.first, FirstFrequencyByte) + " / " + FrequencyLetter(pair.second, SecondFrequencyByte);
}

std::string RemoteIDBoxText(std::string_view typed)
{
    std::string digits;
    for (const char c : typed) {
        // Keeps the first six hex digits, so "12-ab cdef" becomes "12ABCD". The casts matter
        // because isxdigit and toupper are undefined for negative char values.
        if (digits.size() < RemoteIDDigits && std::isxdigit(static_cast<unsigned char>(c)))
            digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return digits;
}

VirtualBaseBehaviour::VirtualBaseBehaviour(sim::SimulatedBase& base, WindowView& view, std::function<void()> endDemo)
    : m_base(base), m_view(view), m_endDemo(std::move(endDemo))
{
    for (int remote = 0; remote < names::RemoteCount; ++remote) {
        m_view.SetText(names::RemoteIDBox(remote), RemoteIDText(StartRemoteIDs[remote]));
        // Comes after SetText, since it reads the ID back from the box.
        EnableAnswers(remote);
    }
    // Fills the window at once instead of at the first tick.
    Refresh();
    m_view.SetTimerOn(names::tmrRefresh, true);
}

void VirtualBaseBehaviour::Refresh()
{
    const auto lines = m_base.LcdLines();
    m_view.SetText(names::lcdLine1, LcdLineText(lines[0]));
    m_view.SetText(names::lcdLine2, LcdLineText(lines[1]));
    m_view.SetText(names::frequencyPair, FrequencyPairText(m_base.FrequencyPair()));
    m_view.SetText(names::polling, m_base.Polling() ? "yes" : "no");
}

std::optional<std::uint32_t> VirtualBaseBehaviour::RemoteID(int remote) const
{
    const std::string text = m_view.Text(names::RemoteIDBox(remote));
    // The raw length is tested too, as the filter alone would cut "12ABCDEF" to six digits and
    // accept it; "12G456" fails because five digits survive. What passes is at most FFFFFF, so
    // stoul below cannot throw.
    if (text.size() != RemoteIDDigits || RemoteIDBoxText(text).size() != RemoteIDDigits)
        return std::nullopt;
    const auto remoteID = static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
    if (remoteID == 0)
        return std::nullopt;
    return remoteID;
}

void VirtualBaseBehaviour::EnableAnswers(int remote)
{
    const bool whole = RemoteID(remote).has_value();
    for (int answer = 0; answer < names::AnswerCount; ++answer)
        m_view.SetEnabled(names::AnswerButton(remote, answer), whole);
}

void VirtualBaseBehaviour::Click(std::string_view control)
{
    for (int remote = 0; remote < names::RemoteCount; ++remote) {
        for (int answer = 0; answer < names::AnswerCount; ++answer) {
            if (control == names::AnswerButton(remote, answer))
                PressAnswer(remote, answer);
        }
    }
}

void VirtualBaseBehaviour::Changed(std::string_view textBox)
{
    for (int remote = 0; remote < names::RemoteCount; ++remote) {
        const std::string box = names::RemoteIDBox(remote);
        if (textBox != box)
            continue;
        // Upper case, hex digits only, six at most; set back only when that
        // changes the text, so a toolkit that reports its own change ends
        // here.
        const std::string typed = m_view.Text(box);
        const std::string kept = RemoteIDBoxText(typed);
        if (kept != typed)
            m_view.SetText(box, kept);
        // Runs after the text was set back, so the buttons follow the cleaned ID.
        EnableAnswers(remote);
    }
}

void VirtualBaseBehaviour::Timer(std::string_view timer)
{
    if (timer == names::tmrRefresh)
        Refresh();
}

bool VirtualBaseBehaviour::CloseRequested(CloseOrigin origin)
{
    // An empty m_endDemo is the window's default, and calling it would throw
    // std::bad_function_call.
    if (origin == CloseOrigin::WindowSystem && m_endDemo)
        m_endDemo();
    return true;
}

void VirtualBaseBehaviour::PressAnswer(int remote, int answer)
{
    const std::optional<std::uint32_t> remoteID = RemoteID(remote);
    if (!remoteID)
        return;
    // The base gets the lower-case letter and the label shows the upper-case one: answer 2 is sent
    // as 'c' and shown as "sent C".
    const bool taken = m_base.Press(*remoteID, static_cast<char>('a' + answer));
    // A base that is not polling takes no press, as a real one hears none.
    const char letter = static_cast<char>('A' + answer);
    m_view.SetText(names::LastPressLabel(remote), taken ? std::string("sent ") + letter : "not polling");
}

}  // namespace ombrivote
