// A limit on each window test's time, for the runs whose waits a compositor or a display under
// load may leave unanswered: a test that goes past it fails with what it was waiting for, and
// the program ends instead of hanging.
#pragma once

#include <functional>
#include <string>

namespace duduziv::qt {

// What the running test waits for now; told when the limit strikes.
void waiting_for(std::string what);

// From now on each test has `seconds`: past them the program prints the test, the limit and
// what it was waiting for, runs `before_exit` (which stops what the program started) and ends
// with 1.
void start_watchdog(int seconds, std::function<void()> before_exit);

}  // namespace duduziv::qt
