// The user's language on Linux: the locale's variables of the environment.
#include <cstdlib>

#include "texts/language.h"

namespace duduziv::texts {

Language user_language() {
    return language_of_environment([](const char* name) { return std::getenv(name); });
}

}  // namespace duduziv::texts
