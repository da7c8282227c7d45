// Holding off a console's Ctrl-C, Ctrl-Break and close: a control handler waits until the
// hold ends, then lets the default handler end the program.
#include <windows.h>

#include "runtime/held_signals.h"

namespace duduziv {

namespace {

// The event that is set whenever nothing is held, and the handler that waits for it
// (Windows runs a control handler on a thread of its own).
class ReleasedEvent {
  public:
    static ReleasedEvent& instance() {
        static ReleasedEvent event;
        return event;
    }
    void hold() {
        if (event_) ResetEvent(event_);
    }
    void release() {
        if (event_) SetEvent(event_);
    }

    ReleasedEvent(const ReleasedEvent&) = delete;
    ReleasedEvent& operator=(const ReleasedEvent&) = delete;

  private:
    ReleasedEvent() : event_(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {
        if (event_) SetConsoleCtrlHandler(wait_for_release, TRUE);
    }
    ~ReleasedEvent() {
        if (!event_) return;
        SetConsoleCtrlHandler(wait_for_release, FALSE);
        CloseHandle(event_);
    }

    static BOOL WINAPI wait_for_release(DWORD) {
        WaitForSingleObject(instance().event_, INFINITE);
        return FALSE;  // the next handler, in the end the default one, ends the program
    }

    HANDLE event_;
};

int g_depth = 0;

}  // namespace

HeldSignals::HeldSignals() {
    if (g_depth++ == 0) ReleasedEvent::instance().hold();
}

HeldSignals::~HeldSignals() {
    if (--g_depth == 0) ReleasedEvent::instance().release();
}

}  // namespace duduziv
