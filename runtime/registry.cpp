// The registry read now, and a test's put in its place.
#include "runtime/registry.h"

namespace duduziv {

namespace {
Registry* current = nullptr;
}  // namespace

Registry& current_registry() {
    return current ? *current : system_registry();
}

ScopedRegistry::ScopedRegistry(Registry& replacement) : previous_(current) {
    current = &replacement;
}

ScopedRegistry::~ScopedRegistry() {
    current = previous_;
}

}  // namespace duduziv
