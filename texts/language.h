// Which language the command line speaks: the user's, as the system's own programs choose it.
#pragma once

#include <functional>
#include <string_view>

namespace duduziv::texts {

enum class Language { English, Russian };

// The language a locale's name asks for: Russian for "ru", "ru_RU.UTF-8", "ru_UA@...";
// English for every other one ("C", "POSIX", "en_GB.UTF-8", "").
Language language_of_locale(std::string_view name);

// The language of an environment, read through `variable` (null for a variable that is not
// set), as gettext reads it: the locale of messages is the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty; unless that is C or POSIX, the first entry of LANGUAGE
// (a list such as "ru:en") that is Russian or English decides before it.
Language language_of_environment(const std::function<const char*(const char*)>& variable);

// The user's language: on Linux from the environment, on Windows the user's interface
// language (Russian when its primary language is Russian).
Language user_language();

}  // namespace duduziv::texts
