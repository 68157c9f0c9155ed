/*
 * Drives the window against the simulated base by running Qt's event loop on real time, so a
 * QApplication must exist first. The constructor builds the window without showing it; Start()
 * shows it and empties the base's report log, which Frames and LcdWrites then read.
 */
#include "tests/support/ui_rig.h"

#include "tests/support/base_frames.h"

#include <QAbstractEventDispatcher>

namespace ombrivote::testing {

std::string Padded(std::string text)
{
    // Also cuts: a 20-character text loses its last four.
    text.resize(16, ' ');
    return text;
}

bool RunUntil(const std::function<bool()>& done, double timeoutMs)
{
    SteadyClock clock;
    const double start = clock.NowMs();
    // The condition is tested before the limit, so one that already holds succeeds even with a
    // limit of 0.
    while (!done()) {
        if (clock.NowMs() - start > timeoutMs)
            return false;
        // WaitForMoreEvents blocks while nothing happens; this timer wakes it after about 2 ms, so
        // the condition and the limit are checked again.
        QTimer wake;
        wake.setTimerType(Qt::PreciseTimer);
        wake.setSingleShot(true);
        wake.start(2);
        QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void RunFor(double ms)
{
    RunUntil([] { return false; }, ms);
}

UiRig::UiRig(bool withBase)
{
    if (withBase)
        bus.AddBase(base);
    form = std::make_unique<Form2>(api, comms, pump, end);
}

UiRig::~UiRig()
{
    // The window goes before the base objects it refers to; its destructor
    // runs no handler.
    form.reset();
    QCoreApplication::processEvents();
}

QLabel* UiRig::Label(const char* name) const
{
    return form->findChild<QLabel*>(QString::fromLatin1(name));
}

QTimer* UiRig::Timer(const char* name) const
{
    return form->findChild<QTimer*>(QString::fromLatin1(name));
}

void UiRig::Start()
{
    form->MakeVisible();
    base.ClearOutputReports();
}

std::vector<std::vector<std::uint8_t>> UiRig::Frames(std::size_t from, std::size_t frameBytes) const
{
    return FramesReceived(base, from, frameBytes);
}

std::vector<LcdWrite> UiRig::LcdWrites(std::size_t from) const
{
    std::vector<LcdWrite> writes;
    // 18 bytes are the two command bytes and 16 characters; `from` counts all reports, not just
    // LCD lines.
    for (const std::vector<std::uint8_t>& frame : Frames(from, 18)) {
        if (frames::IsLcdLine(frame))
            writes.push_back({frame[1] == 0x13 ? 1 : 2, std::string(frame.begin() + 2, frame.end())});
    }
    return writes;
}

bool UiRig::WaitForShowing(double timeoutMs)
{
    return RunUntil([this] { return Timer("tmrShowID")->isActive(); }, timeoutMs);
}

}  // namespace ombrivote::testing
