// Form2, the ID window: polls the base every 200 ms, shows the ID code and
// answer letter of the latest remote that voted for 9 seconds, echoes them on
// the base's LCD, and ends the program when it is closed.
#pragma once

#include <functional>
#include <initializer_list>

#include <QWidget>

#include "protocol/base_communications.h"
#include "protocol/base_interface.h"
#include "ui/program_end.h"

class QCheckBox;
class QCloseEvent;
class QMoveEvent;
class QLabel;
class QTimer;

namespace ombrivote {

class Form2 : public QWidget {
    Q_OBJECT

public:
    // The window is created unloaded and hidden; nothing reaches the base
    // until MakeVisible.
    Form2(BaseInterface& base, BaseCommunications& comms, ProgramEnd& end, QWidget* parent = nullptr);

    // Makes the window visible: the first call loads it (the Load handler,
    // which may end the program when no base is found; then the window is
    // not shown), then the window is shown, centred on the screen.
    void MakeVisible();

    // Writes the idle prompt to the LCD and clears the shown vote.
    void Reset_LCD();

    // The release of the window object: runs the Terminate handler once, for
    // a window that was loaded and has not ended the program. Its owner calls
    // it while the base objects still exist (never from a destructor). The
    // program itself never gets here, since closing this window ends the
    // program.
    void Release();

    // The text of lblVote for answer code 0..6; empty for any other code,
    // which has no entry.
    static QString VoteLetter(int answerCode);

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();
    void CentreOnScreen();
    bool Ended() const { return m_end.Ended(); }
    void StopTimers();

    // Runs a handler's steps in order until the program has ended.
    void RunSteps(std::initializer_list<std::function<void()>> steps);

    // Event handlers, named after their control and event.
    void Form_Load();
    void Form_Unload(int& cancel);
    void Form_Terminate();
    void Timer1_Timer();
    void tmrShowID_Timer();
    void ckLCD_Click();
    void ShowLatestVote();

    // The vote shown, echoed on the LCD from the captions.
    void EchoVoteOnLcd();

    BaseInterface& m_base;
    BaseCommunications& m_comms;
    ProgramEnd& m_end;

    bool m_loaded = false;
    bool m_released = false;
    // The outer size the window was last centred with, until a window
    // manager's frame has been taken into account.
    QSize m_centredOuterSize;

    QLabel* m_Label3 = nullptr;
    QLabel* m_lblnvotes = nullptr;
    QLabel* m_lblVote = nullptr;
    QLabel* m_Label2 = nullptr;
    QLabel* m_lblFobcode = nullptr;
    QLabel* m_Label1 = nullptr;
    QCheckBox* m_ckLCD = nullptr;
    QTimer* m_Timer1 = nullptr;
    QTimer* m_tmrShowID = nullptr;
};

}  // namespace ombrivote
