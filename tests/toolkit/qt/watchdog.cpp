// The window tests' time limit: a thread that watches each test's start.
#include "watchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace duduziv::qt {

namespace {

using Clock = std::chrono::steady_clock;

struct Watch {
    std::mutex mutex;
    std::string test = "(before the first test)";
    std::string what = "nothing yet";
    Clock::time_point started = Clock::now();
};

Watch& watch() {
    static Watch* w = new Watch;  // outlives every test and the watching thread
    return *w;
}

class TestStarts final : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& info) override {
        std::lock_guard lock(watch().mutex);
        watch().test = std::string(info.test_suite_name()) + "." + info.name();
        watch().what = "the test's first step";
        watch().started = Clock::now();
    }
};

}  // namespace

void waiting_for(std::string what) {
    std::lock_guard lock(watch().mutex);
    watch().what = std::move(what);
}

void start_watchdog(int seconds, std::function<void()> before_exit) {
    testing::UnitTest::GetInstance()->listeners().Append(new TestStarts);
    std::thread([seconds, before_exit = std::move(before_exit)] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::string test, what;
            {
                std::lock_guard lock(watch().mutex);
                if (Clock::now() - watch().started < std::chrono::seconds(seconds)) continue;
                test = watch().test;
                what = watch().what;
            }
            std::fprintf(stderr, "FAILED: %s did not end within %d s; it was waiting for %s\n",
                         test.c_str(), seconds, what.c_str());
            std::fflush(stderr);
            if (before_exit) before_exit();
            std::_Exit(1);
        }
    }).detach();
}

}  // namespace duduziv::qt
