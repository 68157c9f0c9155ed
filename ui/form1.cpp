#include "ui/form1.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "protocol/base_communications.h"
#include "protocol/base_interface.h"
#include "ui/form2.h"
#include "ui/int16_text.h"
#include "ui/program_end.h"
#include "ui/ui_fonts.h"

namespace ombrivote {

namespace {

// Geometry is designed in twips; 15 twips make one pixel.
constexpr int TwipsPerPixel = 15;
constexpr int ClientWidthTwips = 8970;
constexpr int ClientHeightTwips = 6195;

constexpr int TxtLCD1MaxLength = 16;
constexpr qreal LblVotePointSize = 18;

constexpr std::int16_t LowestFrequencyCode = 0;
constexpr std::int16_t HighestFrequencyCode = 3;

constexpr int Pixels(int twips)
{
    return twips / TwipsPerPixel;
}

// Places a control at its design position: left, top, width, height in
// twips, relative to its parent's client area.
template <typename Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
    return control;
}

bool IsFrequencyCode(std::int16_t code)
{
    return code >= LowestFrequencyCode && code <= HighestFrequencyCode;
}

}  // namespace

Form1::Form1(BaseInterface& base, BaseCommunications& comms, ProgramEnd& end, QWidget* parent)
    : QWidget(parent), m_base(base), m_comms(comms), m_end(end)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(tr("Form1"));
    setFont(DefaultWindowFont());
    resize(Pixels(ClientWidthTwips), Pixels(ClientHeightTwips));
    CreateControls();
    ConnectHandlers();
    setEnabled(false);
}

Form1::~Form1() = default;

void Form1::CreateControls()
{
    m_Command1 = Place(new QPushButton(tr("Find Base"), this), "Command1", 390, 390, 1335, 510);
    m_Label1 = Place(new QLabel(tr("Label1"), this), "Label1", 1860, 525, 1485, 345);
    m_cmdStart = Place(new QPushButton(tr("Start Polling"), this), "cmdStart", 435, 1380, 1275, 480);
    m_cmdStop = Place(new QPushButton(tr("Stop Polling"), this), "cmdStop", 405, 2355, 1260, 450);
    m_cmdLCD1 = Place(new QPushButton(tr("Write LCD 1"), this), "cmdLCD1", 4515, 660, 1635, 435);
    m_txtLCD1 = Place(new QLineEdit(tr("Text1"), this), "txtLCD1", 6360, 660, 1950, 390);
    m_txtLCD1->setMaxLength(TxtLCD1MaxLength);
    m_cmdGetVotes = Place(new QPushButton(tr("GetVotes"), this), "cmdGetVotes", 420, 3285, 1260, 435);
    m_lblID = Place(new QLabel(tr("ID"), this), "lblID", 1935, 3345, 1050, 345);
    m_lblVote = Place(new QLabel(tr("?"), this), "lblVote", 3015, 3330, 480, 375);
    m_lblVote->setAlignment(Qt::AlignCenter);
    m_lblVote->setFont(MsSansSerifFont(LblVotePointSize));

    // The frame's own controls are placed relative to the frame.
    m_Frame1 = Place(new QGroupBox(tr("Frame1"), this), "Frame1", 450, 4215, 3975, 1110);
    m_cmdSetFreq = Place(new QPushButton(tr("Set Freq"), m_Frame1), "cmdSetFreq", 210, 360, 975, 480);
    m_txtfreq1 = Place(new QLineEdit(tr("0"), m_Frame1), "txtfreq1", 1545, 450, 555, 375);
    m_txtfreq2 = Place(new QLineEdit(tr("0"), m_Frame1), "txtfreq2", 2460, 450, 705, 360);

    // Tab order as designed; the labels and the frame take no focus.
    setTabOrder(m_Command1, m_cmdStart);
    setTabOrder(m_cmdStart, m_cmdStop);
    setTabOrder(m_cmdStop, m_cmdLCD1);
    setTabOrder(m_cmdLCD1, m_txtLCD1);
    setTabOrder(m_txtLCD1, m_cmdGetVotes);
    setTabOrder(m_cmdGetVotes, m_cmdSetFreq);
    setTabOrder(m_cmdSetFreq, m_txtfreq1);
    setTabOrder(m_txtfreq1, m_txtfreq2);
}

void Form1::ConnectHandlers()
{
    connect(m_Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(m_cmdStart, &QPushButton::clicked, this, &Form1::cmdStart_Click);
    connect(m_cmdStop, &QPushButton::clicked, this, &Form1::cmdStop_Click);
    connect(m_cmdGetVotes, &QPushButton::clicked, this, &Form1::cmdGetVotes_Click);
    connect(m_cmdSetFreq, &QPushButton::clicked, this, &Form1::cmdSetFreq_Click);
    connect(m_cmdLCD1, &QPushButton::clicked, this, &Form1::cmdLCD1_Click);
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Window managers offer a close button and Alt+F4 on a disabled window
    // too; it stays open, as it would where disabling a window also
    // disables its frame.
    if (!isEnabled())
        event->ignore();
}

void Form1::LoadAndShow()
{
    Form_Load();
    if (!m_end.Ended())
        show();
}

void Form1::Form_Load()
{
    m_base.FindBase();  // the ID window finds the base again and reports a missing one

    // Loading the ID window runs its own Load handler first, which ends the
    // program when there is no base.
    if (!m_form2)
        m_form2 = std::make_unique<Form2>(m_base, m_comms, m_end);
    m_form2->MakeVisible();
    if (m_end.Ended())
        return;

    m_base.StartPolling();
}

void Form1::Command1_Click()
{
    m_Label1->setText(m_base.FindBase() ? tr("True") : tr("False"));
}

void Form1::cmdStart_Click()
{
    m_base.StartPolling();
}

void Form1::cmdStop_Click()
{
    m_comms.StopPolling();
}

void Form1::cmdGetVotes_Click()
{
    // A count beyond 16 bits is taken as no count at all, as the ID window
    // takes it.
    const std::int16_t n = m_base.GetVotes().value_or(0);
    if (n <= 0) {
        m_lblID->setText(tr("No Votes"));
        m_lblVote->setText(QStringLiteral(" "));
        return;
    }
    m_lblID->setText(QString::number(m_base.GetRemoteID(n)));
    m_lblVote->setText(QString::number(m_base.GetVote(n)));
}

void Form1::cmdSetFreq_Click()
{
    std::int16_t first = FrequencyCode(m_txtfreq1);
    std::int16_t second = FrequencyCode(m_txtfreq2);
    if (!IsFrequencyCode(first)) {
        ShowFrequencyError(tr("Error frequency must be integer between 0(=A) and 3(=D) "));
        first = 0;
    }
    if (!IsFrequencyCode(second)) {
        ShowFrequencyError(tr("Error frequency must be integer between 0(=A) and 3(=D)"));
        second = 0;
    }
    m_base.SetFrequency(first, second);
}

std::int16_t Form1::FrequencyCode(const QLineEdit* box) const
{
    return TextToInt16(box->text().toStdString()).value_or(0);
}

void Form1::ShowFrequencyError(const QString& text)
{
    // No parent: a child of the disabled window would be disabled with it.
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok);
    box.exec();
}

void Form1::cmdLCD1_Click()
{
    m_base.WriteLCD1(m_txtLCD1->text().toStdString());
}

}  // namespace ombrivote
