/*
 * Builds the virtual base's window directly from Qt widgets and ties it to a SimulatedBase. The
 * constructor creates the LCD labels, the state line and a grid of remotes, keeps pointers to the
 * widgets that change, then connects the buttons and starts the timer. Each tick runs Refresh,
 * which copies the base's state into the labels. A click goes the other way, through PressAnswer,
 * which reads the ID from its box and hands the vote to the base. The base is held by reference
 * and must outlive the window.
 */
#include "sim/virtual_base_window.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "protocol/lcd_text.h"
#include "sim/simulated_base.h"

namespace ombrivote::sim {

namespace {

constexpr char32_t Unprintable = 0x00B7;  // middle dot

// The IDs the remotes carry when the window opens; each can be edited.
constexpr std::array<std::uint32_t, VirtualBaseWindow::RemoteCount> StartRemoteIDs = {
    0x12ABCD, 0x0A1B2C, 0x3C4D5E, 0x7F0011,
};

constexpr std::uint8_t FirstFrequencyByte = 0x21;
constexpr std::uint8_t SecondFrequencyByte = 0x41;
constexpr int FrequencyCodes = 4;

// Code point of each Windows-1252 byte, the inverse of the program's own
// encoding of LCD text, so both sides agree on every character.
const std::array<char32_t, 256>& Windows1252CodePoints()
{
    // Built once, on the first call, by trying 8483 code points; later calls only return the
    // table.
    static const std::array<char32_t, 256> table = [] {
        std::array<char32_t, 256> codePoints{};
        // Bytes that no code point encodes to keep this dot.
        codePoints.fill(Unprintable);
        // Latin-1 for most bytes; the 0x80..0x9F block lies below U+2123.
        for (char32_t codePoint = 0; codePoint <= 0x2122; ++codePoint) {
            const std::uint8_t byte = Windows1252Byte(codePoint);
            // A '?' is also the answer for characters that have no byte. Without this test each of
            // those would overwrite the entry of the real question mark, and the last one tried
            // would stay there.
            if (byte != '?' || codePoint == U'?')
                codePoints[byte] = codePoint;
        }
        // Control characters do encode to bytes, so the loop above has entered them; this pass
        // turns them back into dots.
        for (char32_t& codePoint : codePoints) {
            if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0))
                codePoint = Unprintable;
        }
        return codePoints;
    }();
    return table;
}

QString FrequencyLetter(std::uint8_t byte, std::uint8_t first)
{
    // With `first` 0x41, byte 0x44 gives "D" and 0x45 gives "0x45".
    if (byte >= first && byte < first + FrequencyCodes)
        return QString(QChar(char16_t(u'A' + (byte - first))));
    return QStringLiteral("0x%1").arg(byte, 2, 16, QLatin1Char('0'));
}

QString RemoteIDText(std::uint32_t remoteID)
{
    // Padded to six digits, so 0x0A1B2C keeps its leading zero as "0A1B2C".
    return QStringLiteral("%1").arg(remoteID, 6, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

QString LcdLineText(const std::string& lineBytes)
{
    const auto& codePoints = Windows1252CodePoints();
    QString text;
    for (const char byte : lineBytes) {
        const char32_t codePoint = codePoints[static_cast<std::uint8_t>(byte)];
        text += QString::fromUcs4(&codePoint, 1);
    }
    return text;
}

QString FrequencyPairText(std::pair<std::uint8_t, std::uint8_t> pair)
{
    if (pair.first == 0 && pair.second == 0)
        return VirtualBaseWindow::tr("not set");
    return FrequencyLetter(pair.first, FirstFrequencyByte) + QStringLiteral(" / ")
        + FrequencyLetter(pair.second, SecondFrequencyByte);
}

// Most widgets are created without a parent; adding them to a layout that belongs to a widget
// gives them one, and Qt then deletes them with the window.
VirtualBaseWindow::VirtualBaseWindow(SimulatedBase& base, QWidget* parent)
    : QWidget(parent), m_base(base)
{
    setWindowTitle(tr("Virtual base"));
    setObjectName(QStringLiteral("VirtualBaseWindow"));

    // The LCD: two lines of 16 characters, dark on green.
    auto* lcd = new QGroupBox(tr("LCD"));
    auto* lcdLayout = new QVBoxLayout(lcd);
    QFont lcdFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lcdFont.setPointSize(18);
    lcdFont.setBold(true);
    for (std::size_t line = 0; line < m_lcdLines.size(); ++line) {
        auto* label = new QLabel;
        label->setObjectName(QStringLiteral("lcdLine%1").arg(line + 1));
        // Otherwise Qt could take received text that looks like markup for rich text and hide part
        // of it.
        label->setTextFormat(Qt::PlainText);
        label->setFont(lcdFont);
        label->setStyleSheet(QStringLiteral(
            "background-color: #9db83a; color: #142408; padding: 2px 8px; border: none;"));
        label->setText(QString(int(LcdLineLength), u' '));
        // Room for a full line of the wide letter M, plus 16 pixels for the 8 of padding on each
        // side. The fixed width stops the window from changing size with the text.
        label->setFixedWidth(QFontMetrics(lcdFont).horizontalAdvance(QString(int(LcdLineLength), u'M')) + 16);
        lcdLayout->addWidget(label);
        m_lcdLines[line] = label;
    }
    lcdLayout->setSpacing(0);
    lcdLayout->setAlignment(Qt::AlignHCenter);
    lcd->setStyleSheet(QStringLiteral("QGroupBox { background-color: #1c2a12; color: white; }"));

    m_frequency = new QLabel;
    m_frequency->setObjectName(QStringLiteral("frequencyPair"));
    m_polling = new QLabel;
    m_polling->setObjectName(QStringLiteral("polling"));
    auto* state = new QHBoxLayout;
    state->addWidget(new QLabel(tr("Frequency pair:")));
    state->addWidget(m_frequency);
    state->addStretch();
    state->addWidget(new QLabel(tr("Polling:")));
    state->addWidget(m_polling);

    // The remotes: an editable ID (six hex digits) and the answer buttons.
    auto* remotes = new QGroupBox(tr("Remotes"));
    auto* grid = new QGridLayout(remotes);
    grid->setHorizontalSpacing(4);
    grid->addWidget(new QLabel(tr("Remote ID")), 0, 0);
    // Spans the button columns 1 to 6, which leaves column 7 for the last press. Row 0 holds the
    // headings, so remote `r` sits in row 1 + r.
    grid->addWidget(new QLabel(tr("Answer")), 0, 1, 1, AnswerCount);
    grid->addWidget(new QLabel(tr("Last press")), 0, 1 + AnswerCount);
    // Zero to six digits, not exactly six, so that a half-typed ID is accepted while it is edited.
    const QRegularExpression hexID(QStringLiteral("[0-9A-Fa-f]{0,6}"));
    for (int r = 0; r < RemoteCount; ++r) {
        Remote& remote = m_remotes[r];
        const int row = 1 + r;
        remote.id = new QLineEdit(RemoteIDText(StartRemoteIDs[r]));
        remote.id->setObjectName(QStringLiteral("remoteID%1").arg(r + 1));
        remote.id->setToolTip(tr("Remote ID, six hex digits"));
        remote.id->setMaxLength(6);
        // The box owns its validator, which is deleted with it.
        remote.id->setValidator(new QRegularExpressionValidator(hexID, remote.id));
        remote.id->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        remote.id->setFixedWidth(remote.id->fontMetrics().horizontalAdvance(u'0') * 6 + 16);
        grid->addWidget(remote.id, row, 0);
        for (int a = 0; a < AnswerCount; ++a) {
            const QChar letter(char16_t(u'A' + a));
            auto* button = new QPushButton(letter);
            button->setObjectName(QStringLiteral("remote%1Answer%2").arg(r + 1).arg(letter));
            button->setFixedWidth(button->fontMetrics().horizontalAdvance(u'W') * 2 + 12);
            grid->addWidget(button, row, 1 + a);
            remote.answers[a] = button;
        }
        remote.lastPress = new QLabel;
        remote.lastPress->setObjectName(QStringLiteral("remote%1LastPress").arg(r + 1));
        // Reserves the width of "not polling", measured in its translated form, so the column does
        // not jump at the first press.
        remote.lastPress->setMinimumWidth(remote.lastPress->fontMetrics().horizontalAdvance(tr("not polling")) + 8);
        grid->addWidget(remote.lastPress, row, 1 + AnswerCount);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lcd);
    layout->addLayout(state);
    layout->addWidget(remotes);

    for (int r = 0; r < RemoteCount; ++r) {
        // `r` and `a` are captured by value, since the loops are long over when a click arrives.
        // Naming `this` as context drops the connection when the window goes.
        for (int a = 0; a < AnswerCount; ++a)
            connect(m_remotes[r].answers[a], &QPushButton::clicked, this, [this, r, a] { PressAnswer(r, a); });
    }
    // Qt's default coarse timer may drift by some percent of the interval; this type aims at the
    // millisecond.
    m_refreshTimer.setTimerType(Qt::PreciseTimer);
    m_refreshTimer.setInterval(RefreshIntervalMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, &VirtualBaseWindow::Refresh);
    m_refreshTimer.start();

    // The timer first fires once the event loop runs, so the labels are filled here.
    Refresh();
}

void VirtualBaseWindow::Refresh()
{
    const auto lines = m_base.LcdLines();
    // One label per received line, by index, so both arrays need the same size.
    for (std::size_t line = 0; line < m_lcdLines.size(); ++line)
        m_lcdLines[line]->setText(LcdLineText(lines[line]));
    m_frequency->setText(FrequencyPairText(m_base.FrequencyPair()));
    m_polling->setText(m_base.Polling() ? tr("yes") : tr("no"));
}

std::uint32_t VirtualBaseWindow::RemoteID(int remote) const
{
    // Read as hex: "0A1B2C" gives 0x0A1B2C, and an empty box gives 0.
    return m_remotes[remote].id->text().toUInt(nullptr, 16);
}

void VirtualBaseWindow::PressAnswer(int remote, int answer)
{
    const char letter = static_cast<char>('a' + answer);
    // The base is given the lower-case letter; answer 5 is sent as 'f' and reported as "sent F".
    const bool taken = m_base.Press(RemoteID(remote), letter);
    const QString upper(QChar(char16_t(u'A' + answer)));
    // A base that is not polling takes no press, as a real one hears none.
    m_remotes[remote].lastPress->setText(taken ? tr("sent %1").arg(upper) : tr("not polling"));
}

}  // namespace ombrivote::sim
