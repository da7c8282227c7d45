// The user's language on Windows: the language of the user's interface.
#include <windows.h>

#include "texts/language.h"

namespace duduziv::texts {

Language user_language() {
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN ? Language::Russian
                                                                     : Language::English;
}

}  // namespace duduziv::texts
