// A strict reader of the one-line JSON objects that the command line prints.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace duduziv::test {

struct JsonValue {
    enum class Kind { Null, Boolean, Number, String } kind = Kind::Null;
    bool boolean = false;
    std::int64_t number = 0;
    std::string text;  // a string's value, as UTF-8

    bool is_null() const { return kind == Kind::Null; }
};

using JsonObject = std::map<std::string, JsonValue>;

// Reads one object of flat members (strings, integers, true, false, null). Throws
// std::runtime_error on anything that is not valid JSON, bytes that are not valid UTF-8
// and raw control characters included, and on a key given twice.
JsonObject read_json_object(std::string_view text);

}  // namespace duduziv::test
