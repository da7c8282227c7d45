// Holding off SIGINT, SIGTERM, SIGHUP and SIGQUIT by blocking them (a pending one is delivered
// once they are unblocked), and ignoring SIGXFSZ meanwhile.
#include <signal.h>

#include <initializer_list>

#include "runtime/held_signals.h"

namespace duduziv {

namespace {
int g_depth = 0;
sigset_t g_before;                       // the mask the first holder found
struct sigaction g_file_size_before {};  // and what SIGXFSZ did then
}  // namespace

HeldSignals::HeldSignals() {
    if (g_depth++ > 0) return;
    sigset_t held;
    sigemptyset(&held);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, signal);
    sigprocmask(SIG_BLOCK, &held, &g_before);
    // A write past the limit on a file's size then fails with EFBIG instead of ending the
    // program, so that the half-written file is removed. Blocked, the signal would only wait
    // and end the program once released.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &g_file_size_before);
}

HeldSignals::~HeldSignals() {
    if (--g_depth > 0) return;
    sigaction(SIGXFSZ, &g_file_size_before, nullptr);
    sigprocmask(SIG_SETMASK, &g_before, nullptr);
}

}  // namespace duduziv
