// The requests that end the program, sent to a real process with more threads than the one
// that writes: held until the hold ends, caught until the catch ends, and then the process
// ends by the signal; one the program was started ignoring stays ignored.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "runtime/held_signals.h"

namespace duduziv::test {
namespace {

using namespace std::chrono_literals;

// Long enough for a signal sent to the process to reach whichever thread takes it.
constexpr auto kDelivery = 200ms;

struct Case {
    const char* what;
    int signal;
    // Runs in the child, which tells what it reached through `tell`.
    std::function<void(const std::function<void(const char*)>& tell)> body;
    const char* reached;            // all that the child told
    bool ends_by_signal;            // false: it ends of itself, the signal ignored
    bool started_ignoring = false;  // the child starts with the signal ignored (as nohup does)
};

void send(int signal) {
    kill(getpid(), signal);
}

TEST(HeldSignalsTest, TheRequestWaitsForTheHoldOrTheCatchInEveryThread) {
    const Case cases[] = {
        {"nothing held", SIGTERM, [](auto&) { send(SIGTERM), std::this_thread::sleep_for(2s); }, "",
         true},
        {"a hold in the main thread", SIGTERM,
         [](auto& tell) {
             HeldSignals held;
             send(SIGTERM);
             std::this_thread::sleep_for(kDelivery);
             tell("written");
         },
         "written", true},
        {"a hold in a thread of its own", SIGINT,
         [](auto& tell) {
             std::thread([&] {
                 HeldSignals held;
                 send(SIGINT);
                 std::this_thread::sleep_for(kDelivery);
                 tell("written");
             }).join();
         },
         "written", true},
        {"a catch", SIGHUP,
         [](auto& tell) {
             CaughtSignals caught;
             send(SIGHUP);
             while (!caught.came()) std::this_thread::sleep_for(1ms);
             tell("came");
         },
         "came", true},
        {"a hold within a catch", SIGTERM,
         [](auto& tell) {
             CaughtSignals caught;
             {
                 HeldSignals held;
                 send(SIGTERM);
                 std::this_thread::sleep_for(kDelivery);
                 tell("held, ");
             }
             std::this_thread::sleep_for(kDelivery);
             tell("caught");
         },
         "held, caught", true},
        {"a hang-up the program was started ignoring", SIGHUP,
         [](auto& tell) {
             HeldSignals held;
             send(SIGHUP);
             std::this_thread::sleep_for(kDelivery);
             tell("held");
         },
         "held and past the end", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(report[0]);
            const auto tell = [&](const char* what) {
                if (write(report[1], what, strlen(what)) < 0) _exit(2);
            };
            if (c.started_ignoring) signal(c.signal, SIG_IGN);
            watch_signals();
            // A thread started afterwards, as a toolkit starts its own.
            std::thread([] {
                for (;;) std::this_thread::sleep_for(1h);
            }).detach();
            c.body(tell);
            tell(" and past the end");
            _exit(0);
        }
        close(report[1]);
        std::string told;
        char buffer[64];
        for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) told.append(buffer, n);
        close(report[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (c.ends_by_signal) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        EXPECT_EQ(told, c.reached);
    }
}

}  // namespace
}  // namespace duduziv::test
