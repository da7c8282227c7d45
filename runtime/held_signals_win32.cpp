// Holding off a console's Ctrl-C, Ctrl-Break and close: a control handler waits until the
// hold ends; the program then ends where the hold ended, before it goes on to anything else.
#include <windows.h>

#include "runtime/held_signals.h"

namespace duduziv {

namespace {

// What a program ended by a console's Ctrl-C returns (STATUS_CONTROL_C_EXIT), whichever
// thread ends it.
constexpr UINT kEndedByControl = 0xC000013Au;

// Whether a hold is on, guarded by a lock that the handler keeps while it ends the program
// (Windows runs a control handler on a thread of its own), so that no new hold, and no
// write under it, begins meanwhile.
class ControlHold {
  public:
    static ControlHold& instance() {
        static ControlHold hold;
        return hold;
    }
    void hold() {
        EnterCriticalSection(&lock_);
        held_ = true;
        if (released_) ResetEvent(released_);
        LeaveCriticalSection(&lock_);
    }
    // Ends the program here where a control event came meanwhile: the thread that held it
    // goes no further (on to the next save, say).
    void release() {
        EnterCriticalSection(&lock_);
        if (came_) ExitProcess(kEndedByControl);
        held_ = false;
        if (released_) SetEvent(released_);
        LeaveCriticalSection(&lock_);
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

    static BOOL WINAPI on_control(DWORD) {
        ControlHold& self = instance();
        EnterCriticalSection(&self.lock_);
        self.came_ = true;
        while (self.held_) {
            LeaveCriticalSection(&self.lock_);
            WaitForSingleObject(self.released_, INFINITE);
            EnterCriticalSection(&self.lock_);
        }
        // Nothing held: the program ends as a Ctrl-C ends it, the lock still kept.
        ExitProcess(kEndedByControl);
    }

    CRITICAL_SECTION lock_;
    HANDLE released_;  // set whenever nothing is held
    bool held_ = false;
    bool came_ = false;  // a control event came, and waits for the hold to end
};

int g_depth = 0;

}  // namespace

HeldSignals::HeldSignals() {
    if (g_depth++ == 0) ControlHold::instance().hold();
}

HeldSignals::~HeldSignals() {
    if (--g_depth == 0) ControlHold::instance().release();
}

}  // namespace duduziv
