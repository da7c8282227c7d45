// Stopping a server that a test started: asked to end, then killed should it not within a few
// seconds (seen under load with a client still going), so that no test waits on it for ever.
#pragma once

#include <sys/types.h>

namespace duduziv::qt {

void stop_child(pid_t pid);

}  // namespace duduziv::qt
