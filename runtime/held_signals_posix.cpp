// Holding off SIGINT, SIGTERM, SIGHUP and SIGQUIT in every thread: blocked from the start of
// the program, they are taken by a thread of their own, which ends the program by the signal
// unless a hold or a catch lives; the last of those to go ends it for one that came meanwhile.
// SIGXFSZ is ignored while a hold lives.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <initializer_list>

#include "runtime/held_signals.h"

namespace duduziv {

namespace {

// Guards everything below. Whoever ends the program keeps it, so that no hold, and no write
// under it, begins meanwhile in another thread.
pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
bool g_watching = false;      // the thread that takes the requests runs
bool g_tried = false;         // it was started, or could not be
sigset_t g_watched;           // the requests taken: those the program was started ignoring stay so
sigset_t g_mask_before;       // the starting thread's mask before; a forked child gets it back
sigset_t g_unwatched_before;  // without the watch: the mask before the first hold or catch
int g_holds = 0, g_catches = 0;
int g_came = 0;  // the first request that came, 0 for none
struct sigaction g_file_size_before {};

class Locked {
  public:
    Locked() { pthread_mutex_lock(&g_lock); }
    ~Locked() { pthread_mutex_unlock(&g_lock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

[[noreturn]] void end_by(int signal) {
    struct sigaction fatal {};
    fatal.sa_handler = SIG_DFL;
    sigemptyset(&fatal.sa_mask);
    sigaction(signal, &fatal, nullptr);
    // Blocked here, the signal waits for the unblock, which delivers it.
    raise(signal);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    _exit(128 + signal);
}

// A request sent to the process that the thread taking them has not taken yet (it may not
// have run since) came all the same: it is pending for the process, blocked everywhere.
void note_pending() {
    if (g_came != 0) return;
    sigset_t pending;
    if (sigpending(&pending) != 0) return;
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        if (sigismember(&g_watched, signal) && sigismember(&pending, signal)) {
            g_came = signal;
            return;
        }
}

void end_if_free() {
    if (g_came != 0 && g_holds == 0 && g_catches == 0) end_by(g_came);
}

void* take_requests(void*) {
    for (;;) {
        int signal = 0;
        if (sigwait(&g_watched, &signal) != 0) continue;
        Locked locked;
        if (g_came == 0) g_came = signal;
        end_if_free();
    }
}

void before_fork() {
    pthread_mutex_lock(&g_lock);
}
void after_fork_in_parent() {
    pthread_mutex_unlock(&g_lock);
}
// The child has no thread taking its requests: it starts with the mask and the state of a
// program that has not watched yet.
void after_fork_in_child() {
    if (g_watching) {
        pthread_sigmask(SIG_SETMASK, &g_mask_before, nullptr);
    } else if (g_holds + g_catches > 0) {
        pthread_sigmask(SIG_SETMASK, &g_unwatched_before, nullptr);
    }
    g_watching = g_tried = false;
    g_holds = g_catches = g_came = 0;
    pthread_mutex_unlock(&g_lock);
}

void watch_locked() {
    if (g_tried) return;
    g_tried = true;
    sigemptyset(&g_watched);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        if ((now.sa_flags & SA_SIGINFO) || now.sa_handler != SIG_IGN) sigaddset(&g_watched, signal);
    }
    static const bool fork_handled =
        pthread_atfork(before_fork, after_fork_in_parent, after_fork_in_child) == 0;
    (void)fork_handled;
    // The new thread starts with them blocked too, as every thread started from now on.
    pthread_sigmask(SIG_BLOCK, &g_watched, &g_mask_before);
    pthread_t taker;
    if (pthread_create(&taker, nullptr, take_requests, nullptr) != 0) {
        // No thread to take them: a hold blocks them in its own thread alone (below).
        pthread_sigmask(SIG_SETMASK, &g_mask_before, nullptr);
        return;
    }
    pthread_detach(taker);
    g_watching = true;
}

// Without the watch, the first hold or catch blocks the requests in its own thread and the
// last one lets a pending one be delivered there.
void begin_locked() {
    watch_locked();
    if (g_holds + g_catches == 0 && !g_watching)
        pthread_sigmask(SIG_BLOCK, &g_watched, &g_unwatched_before);
}
void end_locked() {
    if (g_holds + g_catches > 0) return;
    if (g_watching) {
        note_pending();
        end_if_free();
    } else {
        pthread_sigmask(SIG_SETMASK, &g_unwatched_before, nullptr);
    }
}

}  // namespace

void watch_signals() {
    Locked locked;
    watch_locked();
}

HeldSignals::HeldSignals() {
    Locked locked;
    begin_locked();
    if (g_holds++ > 0) return;
    // A write past the limit on a file's size then fails with EFBIG instead of ending the
    // program, so that the half-written file is removed. Blocked, the signal would only wait
    // and end the program once released.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &g_file_size_before);
}

HeldSignals::~HeldSignals() {
    Locked locked;
    if (--g_holds == 0) sigaction(SIGXFSZ, &g_file_size_before, nullptr);
    end_locked();
}

CaughtSignals::CaughtSignals() {
    Locked locked;
    begin_locked();
    ++g_catches;
}

CaughtSignals::~CaughtSignals() {
    Locked locked;
    --g_catches;
    end_locked();
}

bool CaughtSignals::came() const {
    Locked locked;
    // (Without the watch, the signal waits blocked in this thread, pending as well.)
    note_pending();
    return g_came != 0;
}

}  // namespace duduziv
