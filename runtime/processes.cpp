// The list of processes read now, and a test's put in its place.
#include "runtime/processes.h"

namespace duduziv {

namespace {
Processes* current = nullptr;
}  // namespace

Processes& current_processes() {
    return current ? *current : system_processes();
}

ScopedProcesses::ScopedProcesses(Processes& replacement) : previous_(current) {
    current = &replacement;
}

ScopedProcesses::~ScopedProcesses() {
    current = previous_;
}

}  // namespace duduziv
