// The virtual base: a window onto a SimulatedBase, for the demo.
//
// Shows what a real base would show or know: the two LCD lines exactly as
// received (16 characters each), the frequency pair and whether it polls.
// Below that sit a few virtual remotes; pressing one of their answer buttons
// hands the vote to the base, which delivers it when the program next asks
// for votes, as a real base does.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ombrivote::sim {

class SimulatedBase;

// One LCD line as the base shows it: its 16 bytes read as Windows-1252, with
// control and unassigned bytes drawn as a middle dot.
QString LcdLineText(const std::string& lineBytes);

// The frequency pair as letters, "A" to "D" each (frame bytes 0x21..0x24 and
// 0x41..0x44); a byte outside its range is shown in hex. A base that was
// never given a pair shows "not set".
QString FrequencyPairText(std::pair<std::uint8_t, std::uint8_t> pair);

class VirtualBaseWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int RemoteCount = 4;
    static constexpr int AnswerCount = 6;  // 'a'..'f'
    // How often the window reads the base's state.
    static constexpr int RefreshIntervalMs = 50;

    explicit VirtualBaseWindow(SimulatedBase& base, QWidget* parent = nullptr);

    // Reads the base's state into the window now; the refresh timer calls it.
    void Refresh();

    // The remote ID typed into remote `remote`'s box (hex; empty reads 0).
    std::uint32_t RemoteID(int remote) const;

private:
    struct Remote {
        QLineEdit* id = nullptr;
        std::array<QPushButton*, AnswerCount> answers{};
        QLabel* lastPress = nullptr;
    };

    void PressAnswer(int remote, int answer);

    SimulatedBase& m_base;
    std::array<QLabel*, 2> m_lcdLines{};
    QLabel* m_frequency = nullptr;
    QLabel* m_polling = nullptr;
    std::array<Remote, RemoteCount> m_remotes;
    QTimer m_refreshTimer;
};

}  // namespace ombrivote::sim
