// Reading a language from the names of locales and the environment that holds them.
#include "texts/language.h"

namespace duduziv::texts {

namespace {

bool is_c_locale(std::string_view name) {
    return name == "C" || name == "POSIX" || name.starts_with("C.") || name.starts_with("C@");
}

// The language an entry of LANGUAGE names, if it is one that the program speaks.
bool names_language(std::string_view entry, std::string_view code) {
    return entry.starts_with(code) && (entry.size() == code.size() || entry[code.size()] == '_' ||
                                       entry[code.size()] == '.' || entry[code.size()] == '@');
}

}  // namespace

Language language_of_locale(std::string_view name) {
    return names_language(name, "ru") ? Language::Russian : Language::English;
}

Language language_of_environment(const std::function<const char*(const char*)>& variable) {
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = variable(name);
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    if (locale.empty() || is_c_locale(locale)) return Language::English;
    if (const char* list = variable("LANGUAGE")) {
        std::string_view rest = list;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string_view entry = rest.substr(0, colon);
            if (names_language(entry, "ru")) return Language::Russian;
            if (names_language(entry, "en")) return Language::English;
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    return language_of_locale(locale);
}

}  // namespace duduziv::texts
