// Watches for modal message boxes while a test runs and answers each with
// its OK button, keeping what it showed.
#pragma once

#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>

namespace ombrivote::testing {

struct ShownMessageBox {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

class MessageBoxWatcher {
public:
    MessageBoxWatcher()
    {
        // The boxes run their own event loop, in which this timer fires.
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { AnswerModalBox(); });
        m_timer.start();
    }

    const std::vector<ShownMessageBox>& Shown() const { return m_shown; }

    std::vector<QString> Texts() const
    {
        std::vector<QString> texts;
        for (const ShownMessageBox& box : m_shown)
            texts.push_back(box.text);
        return texts;
    }

private:
    void AnswerModalBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        m_shown.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }

    QTimer m_timer;
    std::vector<ShownMessageBox> m_shown;
};

}  // namespace ombrivote::testing
