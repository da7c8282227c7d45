// Holding off SIGINT, SIGTERM and SIGHUP by blocking them; a pending one is delivered once
// they are unblocked.
#include <signal.h>

#include "runtime/held_signals.h"

namespace duduziv {

namespace {
int g_depth = 0;
sigset_t g_before;  // the mask the first holder found
}  // namespace

HeldSignals::HeldSignals() {
    if (g_depth++ > 0) return;
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGHUP);
    sigprocmask(SIG_BLOCK, &held, &g_before);
}

HeldSignals::~HeldSignals() {
    if (--g_depth > 0) return;
    sigprocmask(SIG_SETMASK, &g_before, nullptr);
}

}  // namespace duduziv
