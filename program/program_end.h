// Ending the program at once, as the ID window does when no base is found and
// when it is closed.
#pragma once

namespace ombrivote {

class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;

    // Ends the program at once: no further handler of any window runs, no
    // window is unloaded, nothing is cleaned up. The process's end releases
    // the handles to the base.
    //
    // The real end never returns. An end made for tests returns after
    // recording itself; from then on Ended() is true, and every window
    // handler, timer and event pump of the program stands still, so that the
    // process lives on as if it had gone.
    virtual void EndNow() = 0;

    // True once EndNow has been called (only an end that returns can be seen
    // so). Window handlers check it before every step that may let other
    // handlers run.
    virtual bool Ended() const = 0;
};

// The end of the real program: flushes standard output and error, then ends
// the process with exit code 0 through std::_Exit. std::exit would run the
// static destructors of Qt and of this program while the windows and the
// base objects are still in use further up the stack, and any of them could
// let a handler run again; _Exit runs none of them.
class ProcessEnd final : public ProgramEnd {
public:
    [[noreturn]] void EndNow() override;
    bool Ended() const override { return false; }
};

}  // namespace ombrivote
