// Holding off the requests that end the program while a save is being written.
#pragma once

namespace duduziv {

// While one lives, an interrupt (Ctrl-C), a quit (Ctrl-\), a termination request or a hang-up
// (on Windows: a console's Ctrl-C, Ctrl-Break or close) does not end the program; one that
// came meanwhile takes effect as soon as the last one goes away. A write past a limit on the
// size of a file fails with its error rather than ending the program. For one thread; they
// may nest.
class HeldSignals {
  public:
    HeldSignals();
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
};

}  // namespace duduziv
