// Holding off the requests that end the program while a save is being written, and catching
// them while a batch of saves is at work.
#pragma once

namespace duduziv {

// Called at the start of main, before the program starts a thread of its own or a library
// starts one (a window toolkit's event threads): from then on the requests that end the
// program are taken in one place for all of its threads, so that a hold holds them whichever
// thread they come to. A program that does not call it gets it with its first hold or catch,
// which is enough while it has one thread. On Windows a console's events come to one handler
// already: nothing to do.
void watch_signals();

// While one lives, in any thread, an interrupt (Ctrl-C), a quit (Ctrl-\), a termination
// request or a hang-up (on Windows: a console's Ctrl-C, Ctrl-Break or close) does not end the
// program; one that came meanwhile takes effect as soon as the last one goes away (unless
// a CaughtSignals lives then). A write past a limit on the size of a file fails with its error
// rather than ending the program. They may nest, and be held by several threads at once.
class HeldSignals {
  public:
    HeldSignals();
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
};

// While one lives, a request that comes does not end the program at all: came() says so, and
// the owner stops its work where it can (between files), tells what it did, and lets the catch
// go, which ends the program as the request asks (by the signal; on Windows as a Ctrl-C ends
// it).
class CaughtSignals {
  public:
    CaughtSignals();
    ~CaughtSignals();
    CaughtSignals(const CaughtSignals&) = delete;
    CaughtSignals& operator=(const CaughtSignals&) = delete;

    // A request came since the program began.
    bool came() const;
};

}  // namespace duduziv
