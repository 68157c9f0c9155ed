#include "form2.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QTimer>

#include "remote_id_code.h"
#include "ui_fonts.h"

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
    m_ckLCD->setGeometry(231, 132, 100, 19);
    m_ckLCD->setChecked(true);

    m_Timer1 = new QTimer(this);
    m_Timer1->setObjectName(QStringLiteral("Timer1"));
    m_Timer1->setTimerType(Qt::PreciseTimer);
    m_Timer1->setInterval(PollIntervalMs);

    m_Label3 = new QLabel(tr("Vote with your Ombrivote. Your Ombrivote ID and vote will display below."), this);
    m_Label3->setObjectName(QStringLiteral("Label3"));
    m_Label3->setGeometry(19, 3, 323, 49);
    m_Label3->setFont(MsSansSerifFont(13.5));
    m_Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_Label3->setWordWrap(true);

    // Its design caption happens to be the name of another label.
    m_lblnvotes = new QLabel(QStringLiteral("Label3"), this);
    m_lblnvotes->setObjectName(QStringLiteral("lblnvotes"));
    m_lblnvotes->setGeometry(75, 177, 47, 31);
    m_lblnvotes->setVisible(false);

    m_lblVote = new QLabel(this);
    m_lblVote->setObjectName(QStringLiteral("lblVote"));
    m_lblVote->setGeometry(158, 129, 36, 44);
    m_lblVote->setFont(MsSansSerifFont(24));
    MakeWhiteField(m_lblVote);

    m_Label2 = new QLabel(tr("Vote"), this);
    m_Label2->setObjectName(QStringLiteral("Label2"));
    m_Label2->setFont(MsSansSerifFont(18));
    m_Label2->move(22, 131);
    m_Label2->adjustSize();

    m_lblFobcode = new QLabel(this);
    m_lblFobcode->setObjectName(QStringLiteral("lblFobcode"));
    m_lblFobcode->setGeometry(159, 64, 191, 44);
    m_lblFobcode->setFont(MsSansSerifFont(24));
    MakeWhiteField(m_lblFobcode);

    m_Label1 = new QLabel(tr("Ombrivote ID:"), this);
    m_Label1->setObjectName(QStringLiteral("Label1"));
    m_Label1->setFont(MsSansSerifFont(18));
    m_Label1->move(21, 66);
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
}

void Form2::CentreOnScreen()
{
    const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!where)
        return;
    const QRect area = where->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void Form2::StopTimers()
{
    m_Timer1->stop();
    m_tmrShowID->stop();
}

QString Form2::VoteLetter(int answerCode)
{
    static const char* const VoteLetters[] = {" ", "A", "B", "C", "D", "E", " "};
    return QString::fromLatin1(VoteLetters[answerCode]);
}

void Form2::Form_Load() {}
void Form2::Reset_LCD() {}
void Form2::Timer1_Timer() {}
void Form2::ShowLatestVote() {}
void Form2::EchoVoteOnLcd() {}
void Form2::tmrShowID_Timer() {}
void Form2::ckLCD_Click() {}
void Form2::Form_Unload(int&) {}
void Form2::Form_Terminate() {}
void Form2::Release() {}

void Form2::closeEvent(QCloseEvent* event)
{
    event->accept();
}

}  // namespace ombrivote
