#include "ui/form2.h"

#include <functional>
#include <initializer_list>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPalette>
#include <QScreen>
#include <QTimer>

#include "ui/remote_id_code.h"
#include "ui/ui_fonts.h"

// The icon lives in this static library's resources, which the linker would
// drop unless something names them.
static void InitUiResources()
{
    Q_INIT_RESOURCE(ui);
}

namespace ombrivote {

namespace {

// The window was designed in twips at 15 twips per pixel; all places below
// are those pixels.
constexpr int ClientWidth = 387;   // 5805 twips
constexpr int ClientHeight = 215;  // 3225 twips

constexpr int PollIntervalMs = 200;
constexpr int ShowIntervalMs = 9000;
constexpr double LcdLinePauseMs = 100;
constexpr int IdCodeLength = 8;
constexpr int MaxAnswerCode = 6;

void MakeWhiteField(QLabel* label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 255));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

}  // namespace

Form2::Form2(BaseInterface& base, BaseCommunications& comms, ProgramEnd& end, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      m_base(base), m_comms(comms), m_end(end)
{
    InitUiResources();
    setObjectName(QStringLiteral("Form2"));
    CreateControls();
    ConnectHandlers();
}

void Form2::CreateControls()
{
    setWindowTitle(tr("Fobcode"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/cogwheels.xpm")));
    setFont(DefaultWindowFont());
    setFixedSize(ClientWidth, ClientHeight);

    // Timers first, then the controls in the window's own order.
    m_tmrShowID = new QTimer(this);
    m_tmrShowID->setObjectName(QStringLiteral("tmrShowID"));
    m_tmrShowID->setTimerType(Qt::PreciseTimer);
    m_tmrShowID->setInterval(ShowIntervalMs);

    m_ckLCD = new QCheckBox(tr("Display on Base"), this);
    m_ckLCD->setObjectName(QStringLiteral("ckLCD"));
    m_ckLCD->setGeometry(231, 132, 100, 19);  // 3465, 1980, 1500 x 285 twips
    m_ckLCD->setChecked(true);

    m_Timer1 = new QTimer(this);
    m_Timer1->setObjectName(QStringLiteral("Timer1"));
    m_Timer1->setTimerType(Qt::PreciseTimer);
    m_Timer1->setInterval(PollIntervalMs);

    m_Label3 = new QLabel(tr("Vote with your Ombrivote. Your Ombrivote ID and vote will display below."), this);
    m_Label3->setObjectName(QStringLiteral("Label3"));
    m_Label3->setGeometry(19, 3, 323, 49);  // 285, 45, 4845 x 735 twips
    m_Label3->setFont(MsSansSerifFont(13.5));
    m_Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_Label3->setWordWrap(true);

    // Its design caption happens to be the name of another label.
    m_lblnvotes = new QLabel(QStringLiteral("Label3"), this);
    m_lblnvotes->setObjectName(QStringLiteral("lblnvotes"));
    m_lblnvotes->setGeometry(75, 177, 47, 31);  // 1125, 2655, 705 x 465 twips
    m_lblnvotes->setVisible(false);

    m_lblVote = new QLabel(this);
    m_lblVote->setObjectName(QStringLiteral("lblVote"));
    m_lblVote->setGeometry(158, 129, 36, 44);  // 2370, 1935, 540 x 660 twips
    m_lblVote->setFont(MsSansSerifFont(24));
    MakeWhiteField(m_lblVote);

    m_Label2 = new QLabel(tr("Vote"), this);
    m_Label2->setObjectName(QStringLiteral("Label2"));
    m_Label2->setFont(MsSansSerifFont(18));
    m_Label2->move(22, 131);  // 330, 1965 twips; sized to its text
    m_Label2->adjustSize();

    m_lblFobcode = new QLabel(this);
    m_lblFobcode->setObjectName(QStringLiteral("lblFobcode"));
    m_lblFobcode->setGeometry(159, 64, 191, 44);  // 2385, 960, 2865 x 660 twips
    m_lblFobcode->setFont(MsSansSerifFont(24));
    MakeWhiteField(m_lblFobcode);

    m_Label1 = new QLabel(tr("Ombrivote ID:"), this);
    m_Label1->setObjectName(QStringLiteral("Label1"));
    m_Label1->setFont(MsSansSerifFont(18));
    m_Label1->move(21, 66);  // 315, 990 twips; sized to its text
    m_Label1->adjustSize();
}

void Form2::ConnectHandlers()
{
    connect(m_Timer1, &QTimer::timeout, this, &Form2::Timer1_Timer);
    connect(m_tmrShowID, &QTimer::timeout, this, &Form2::tmrShowID_Timer);
    connect(m_ckLCD, &QCheckBox::toggled, this, &Form2::ckLCD_Click);
}

void Form2::MakeVisible()
{
    if (Ended())
        return;
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
        if (Ended())
            return;
    }
    CentreOnScreen();
    show();
    CentreOnScreen();
}

void Form2::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The whole window, frame included, stands in the centre. An X11 window
    // manager puts its frame around the window only after it is mapped, and
    // the move that comes with it is the first moment the frame's size is
    // known; the window is centred once more then, and not after.
    if (m_centredOuterSize.isValid() && frameGeometry().size() != m_centredOuterSize) {
        CentreOnScreen();
        m_centredOuterSize = QSize();
    }
}

void Form2::CentreOnScreen()
{
    const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!where)
        return;
    const QRect area = where->geometry();
    const QSize outer = frameGeometry().size();
    m_centredOuterSize = outer;
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void Form2::StopTimers()
{
    m_Timer1->stop();
    m_tmrShowID->stop();
}

QString Form2::VoteLetter(int answerCode)
{
    // Codes 0 and 6 have a blank, so answer f shows as an empty-looking field.
    static const char* const VoteLetters[] = {" ", "A", "B", "C", "D", "E", " "};
    if (answerCode < 0 || answerCode > MaxAnswerCode)
        return QString();
    return QString::fromLatin1(VoteLetters[answerCode]);
}

// ---- handlers ----
//
// Base operations and pauses deliver pending window events, so other
// handlers of this window can run nested inside any of them and call the
// base again. A handler's steps therefore run through RunSteps, which
// abandons the rest once the program has ended meanwhile: the real end never
// returns, and after a test's end the rest goes as it would with the
// process gone.

void Form2::RunSteps(std::initializer_list<std::function<void()>> steps)
{
    for (const std::function<void()>& step : steps) {
        if (Ended())
            return;
        step();
    }
}

void Form2::Form_Load()
{
    if (!m_base.FindBase()) {
        QMessageBox box(QMessageBox::Information, tr("No Ombrivote receiver (base) found"),
                        tr("An Ombrivote receiver (base) must be connected to your computer through a USB port "
                           "before continuing. \r\nSee the Getting Started Guide or User Guide for further "
                           "instructions."),
                        QMessageBox::Ok);
        box.setObjectName(QStringLiteral("NoBaseMessage"));
        box.exec();
        m_end.EndNow();
        return;
    }
    RunSteps({
        [this] { m_comms.ResetVoting(); },
        [this] { m_base.StartPolling(); },
        [this] { Reset_LCD(); },
        [this] {
            m_Timer1->start();
            m_tmrShowID->stop();
        },
    });
}

void Form2::Reset_LCD()
{
    RunSteps({
        [this] { m_comms.Pause(LcdLinePauseMs); },
        [this] { m_base.WriteLCD1("Vote w/ Clicker"); },
        [this] { m_comms.Pause(LcdLinePauseMs); },
        [this] { m_base.WriteLCD2("to show ID"); },
        [this] { m_comms.Pause(LcdLinePauseMs); },
        [this] {
            m_Label3->setVisible(true);
            m_lblFobcode->clear();
            m_lblVote->clear();
        },
    });
}

void Form2::Timer1_Timer()
{
    RunSteps({
        [this] { m_Timer1->stop(); },
        [] { QCoreApplication::processEvents(); },
        [this] { ShowLatestVote(); },
        [] { QCoreApplication::processEvents(); },
    });
}

void Form2::ShowLatestVote()
{
    // Each step that can fail is abandoned on its own and the next one runs.
    std::int16_t n = 0;
    QString id;

    // GetVotes fails when the store holds more votes than a 16-bit count
    // takes; n then stays 0 and the tick ends as one without votes.
    if (const std::optional<std::int16_t> count = m_base.GetVotes())
        n = *count;
    if (Ended())
        return;
    m_lblnvotes->setText(QString::number(n));
    m_lblnvotes->setVisible(false);
    if (n <= 0) {
        m_Timer1->start();
        return;
    }

    m_comms.StopPolling();
    if (Ended())
        return;

    // Vote n is the one counted by the poll; votes that StopPolling has just
    // added are not shown and go with the store. Neither GetRemoteID nor
    // Dec2HexCode fails for any value: the store answers -1 for a vote it
    // does not hold, and that becomes the code FFFFFFFF00.
    id = QString::fromStdString(Dec2HexCode(m_base.GetRemoteID(n)));
    while (id.size() < IdCodeLength)
        id.prepend(QLatin1Char('0'));
    m_lblFobcode->setText(id);

    // An answer code outside the table leaves the caption empty, as
    // Reset_LCD left it before polling began.
    const std::int16_t c = m_base.GetVote(n);
    if (c >= 0 && c <= MaxAnswerCode)
        m_lblVote->setText(VoteLetter(c));

    m_Label3->setVisible(false);
    m_tmrShowID->start();

    if (m_ckLCD->isChecked())
        EchoVoteOnLcd();
}

void Form2::EchoVoteOnLcd()
{
    // Each caption is read at the moment of its write: a nested end of the
    // showing state empties them in between.
    RunSteps({
        [this] { m_comms.Pause(LcdLinePauseMs); },
        [this] { m_base.WriteLCD1(("Vote = " + m_lblVote->text()).toStdString()); },
        [this] { m_comms.Pause(LcdLinePauseMs); },
        [this] { m_base.WriteLCD2(("ID = " + m_lblFobcode->text()).toStdString()); },
        [this] { m_comms.Pause(LcdLinePauseMs); },
    });
}

void Form2::tmrShowID_Timer()
{
    RunSteps({
        [this] { m_tmrShowID->stop(); },
        [] { QCoreApplication::processEvents(); },
        [this] {
            m_comms.Votes.VoteCount = 0;
            Reset_LCD();
        },
        [this] { m_comms.BeginPolling(); },
        [this] { m_Timer1->start(); },
    });
}

void Form2::ckLCD_Click()
{
    if (Ended())
        return;
    if (!m_ckLCD->isChecked()) {
        // The idle prompt, without the closing pause; the window keeps what
        // it shows.
        RunSteps({
            [this] { m_comms.Pause(LcdLinePauseMs); },
            [this] { m_base.WriteLCD1("Vote w/ Clicker"); },
            [this] { m_comms.Pause(LcdLinePauseMs); },
            [this] { m_base.WriteLCD2("to show ID"); },
        });
        return;
    }
    if (m_tmrShowID->isActive() && !m_lblVote->text().isEmpty() && !m_lblFobcode->text().isEmpty())
        EchoVoteOnLcd();
}

void Form2::closeEvent(QCloseEvent* event)
{
    // The close is never refused: the cancel flag is left as it is.
    if (m_loaded && !Ended()) {
        int cancel = 0;
        Form_Unload(cancel);
    }
    event->accept();
}

void Form2::Form_Unload(int& cancel)
{
    Q_UNUSED(cancel);
    RunSteps({
        [this] { m_Timer1->stop(); },
        [this] { m_comms.StopPolling(); },
        [this] { m_comms.Pause(LcdLinePauseMs); },
        [this] { m_base.WriteLCD1("Ombrivote System"); },
        [this] { m_comms.Pause(LcdLinePauseMs); },
        [this] { m_base.WriteLCD2("    USB Base    "); },
        [this] { m_comms.Pause(LcdLinePauseMs); },
        [] { QCoreApplication::processEvents(); },
        [this] { m_comms.ResetVoting(); },
        [this] {
            StopTimers();
            m_end.EndNow();
        },
    });
}

void Form2::Release()
{
    if (m_released || !m_loaded || Ended())
        return;
    m_released = true;
    Form_Terminate();
}

void Form2::Form_Terminate()
{
    // The release of a window that was unloaded without the program ending.
    // Unlike the Unload handler: no pause before the first line, no events
    // delivered before ResetVoting, and the other windows are unloaded
    // instead of the program being ended.
    RunSteps({
        [this] { m_Timer1->stop(); },
        [this] { m_comms.StopPolling(); },
        [this] { m_base.WriteLCD1("Ombrivote System"); },
        [this] { m_comms.Pause(LcdLinePauseMs); },
        [this] { m_base.WriteLCD2("    USB Base    "); },
        [this] { m_comms.Pause(LcdLinePauseMs); },
        [this] { m_comms.ResetVoting(); },
        [this] {
            // This window is being released, so it is no longer among the
            // loaded ones; the others are unloaded in the toolkit's order.
            hide();
            const QWidgetList loaded = QApplication::topLevelWidgets();
            for (QWidget* window : loaded) {
                if (window != this && !Ended())
                    window->close();
            }
        },
    });
}

}  // namespace ombrivote
