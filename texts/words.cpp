// Looking messages up in the catalog, choosing plural forms and filling in fields.
#include "texts/words.h"

#include "texts/catalog.h"

namespace duduziv::texts {

const char* Words::tr(const char* english) const {
    if (language_ == Language::English) return english;
    const std::string_view translation = catalog_translation(language_, english);
    // The .mo file ends every string with a zero byte, so the view is a C string.
    return translation.empty() ? english : translation.data();
}

const char* Words::trn(const char* one, const char* many, std::uint64_t count) const {
    if (language_ == Language::English) return count == 1 ? one : many;
    std::string_view forms = catalog_translation(language_, one);
    if (forms.empty()) return count == 1 ? one : many;
    // The forms follow each other, each ended by a zero byte; a missing one is the last.
    for (std::size_t form = russian_plural_form(count); form > 0; --form) {
        const std::size_t end = forms.find('\0');
        if (end == std::string_view::npos) break;
        forms.remove_prefix(end + 1);
    }
    return forms.data();
}

std::string fill(std::string_view pattern, std::initializer_list<Field> fields) {
    std::string out;
    out.reserve(pattern.size());
    std::size_t at = 0;
    while (at < pattern.size()) {
        const std::size_t open = pattern.find('{', at);
        if (open == std::string_view::npos) break;
        const std::size_t close = pattern.find('}', open);
        if (close == std::string_view::npos) break;
        const std::string_view key = pattern.substr(open + 1, close - open - 1);
        const Field* field = nullptr;
        for (const Field& candidate : fields)
            if (candidate.key == key) field = &candidate;
        out.append(pattern.substr(at, open - at));
        if (field) {
            out += field->value;
        } else {
            out.append(pattern.substr(open, close - open + 1));
        }
        at = close + 1;
    }
    out.append(pattern.substr(at));
    return out;
}

std::size_t russian_plural_form(std::uint64_t count) {
    const std::uint64_t tens = count % 100;
    const std::uint64_t units = count % 10;
    if (units == 1 && tens != 11) return 0;
    if (units >= 2 && units <= 4 && (tens < 10 || tens >= 20)) return 1;
    return 2;
}

}  // namespace duduziv::texts
