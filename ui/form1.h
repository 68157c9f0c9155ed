// Form1: the start-up window, a test panel with one button per base
// operation. It is shown disabled and nothing enables it, so its handlers
// are bound to their buttons but no user can reach them.
#pragma once

#include <cstdint>
#include <memory>

#include <QWidget>

class QCloseEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ombrivote {

class BaseCommunications;
class BaseInterface;
class Form2;
class ProgramEnd;

class Form1 : public QWidget {
    Q_OBJECT

public:
    Form1(BaseInterface& base, BaseCommunications& comms, ProgramEnd& end, QWidget* parent = nullptr);
    ~Form1() override;

    // What the toolkit does with the start-up window: runs the Load handler,
    // then shows the window, disabled, unless the program ended meanwhile.
    void LoadAndShow();

    // Event handlers.
    void Form_Load();
    void Command1_Click();
    void cmdStart_Click();
    void cmdStop_Click();
    void cmdGetVotes_Click();
    void cmdSetFreq_Click();
    void cmdLCD1_Click();

    // The ID window, once the Load handler has created it.
    Form2* IdWindow() const { return m_form2.get(); }

protected:
    // A disabled window takes no input, its frame's close button included.
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();
    // A frequency box's code, or 0 when its text is no 16-bit number.
    std::int16_t FrequencyCode(const QLineEdit* box) const;
    void ShowFrequencyError(const QString& text);

    BaseInterface& m_base;
    BaseCommunications& m_comms;
    ProgramEnd& m_end;
    std::unique_ptr<Form2> m_form2;

    QPushButton* m_Command1 = nullptr;
    QLabel* m_Label1 = nullptr;
    QPushButton* m_cmdStart = nullptr;
    QPushButton* m_cmdStop = nullptr;
    QPushButton* m_cmdLCD1 = nullptr;
    QLineEdit* m_txtLCD1 = nullptr;
    QPushButton* m_cmdGetVotes = nullptr;
    QLabel* m_lblID = nullptr;
    QLabel* m_lblVote = nullptr;
    QGroupBox* m_Frame1 = nullptr;
    QPushButton* m_cmdSetFreq = nullptr;
    QLineEdit* m_txtfreq1 = nullptr;
    QLineEdit* m_txtfreq2 = nullptr;
};

}  // namespace ombrivote
