// Holding off a console's Ctrl-C, Ctrl-Break and close: a control handler waits until the
// hold (or the catch) ends; the program then ends where it ended, before it goes on to
// anything else.
#include <windows.h>

#include "runtime/held_signals.h"

namespace duduziv {

namespace {

// What a program ended by a console's Ctrl-C returns (STATUS_CONTROL_C_EXIT), whichever
// thread ends it.
constexpr UINT kEndedByControl = 0xC000013Au;

// Whether a hold or a catch is on, guarded by a lock that the handler keeps while it ends the
// program (Windows runs a control handler on a thread of its own), so that no new hold, and
// no write under it, begins meanwhile.
class ControlHold {
  public:
    static ControlHold& instance() {
        static ControlHold hold;
        return hold;
    }
    void hold() { begin(holds_); }
    void catch_events() { begin(catches_); }
    // Each ends the program here where a control event came meanwhile and nothing is held or
    // caught any more: the thread that held it goes no further (on to the next save, say).
    void release() { end(holds_); }
    void release_catch() { end(catches_); }
    bool came() {
        EnterCriticalSection(&lock_);
        const bool came = came_;
        LeaveCriticalSection(&lock_);
        return came;
    }

    ControlHold(const ControlHold&) = delete;
    ControlHold& operator=(const ControlHold&) = delete;

  private:
    ControlHold() : released_(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {
        InitializeCriticalSection(&lock_);
        if (released_) SetConsoleCtrlHandler(on_control, TRUE);
    }
    ~ControlHold() {
        if (released_) {
            SetConsoleCtrlHandler(on_control, FALSE);
            CloseHandle(released_);
        }
        DeleteCriticalSection(&lock_);
    }

    void begin(int& count) {
        EnterCriticalSection(&lock_);
        ++count;
        if (released_) ResetEvent(released_);
        LeaveCriticalSection(&lock_);
    }
    void end(int& count) {
        EnterCriticalSection(&lock_);
        --count;
        if (holds_ + catches_ == 0) {
            if (came_) ExitProcess(kEndedByControl);
            if (released_) SetEvent(released_);
        }
        LeaveCriticalSection(&lock_);
    }

    static BOOL WINAPI on_control(DWORD) {
        ControlHold& self = instance();
        EnterCriticalSection(&self.lock_);
        self.came_ = true;
        while (self.holds_ + self.catches_ > 0) {
            LeaveCriticalSection(&self.lock_);
            WaitForSingleObject(self.released_, INFINITE);
            EnterCriticalSection(&self.lock_);
        }
        // Nothing held: the program ends as a Ctrl-C ends it, the lock still kept.
        ExitProcess(kEndedByControl);
    }

    CRITICAL_SECTION lock_;
    HANDLE released_;  // set whenever nothing is held or caught
    int holds_ = 0;
    int catches_ = 0;
    bool came_ = false;  // a control event came, and waits for the hold or the catch to end
};

}  // namespace

void watch_signals() {
    ControlHold::instance();
}

HeldSignals::HeldSignals() {
    ControlHold::instance().hold();
}

HeldSignals::~HeldSignals() {
    ControlHold::instance().release();
}

CaughtSignals::CaughtSignals() {
    ControlHold::instance().catch_events();
}

CaughtSignals::~CaughtSignals() {
    ControlHold::instance().release_catch();
}

bool CaughtSignals::came() const {
    return ControlHold::instance().came();
}

}  // namespace duduziv
