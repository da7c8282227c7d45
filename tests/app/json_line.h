// The one-line JSON objects that the command line prints, read strictly with nlohmann-json.
#pragma once

#include <nlohmann/json.hpp>

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace duduziv::test {

using JsonObject = nlohmann::json;

// Reads one JSON object. Throws on anything that is not valid JSON (bytes that are not valid
// UTF-8 and raw control characters included), on another value than an object, and on a key
// given twice in one object, which the library itself would let the last one win.
inline JsonObject read_json_object(std::string_view text) {
    std::vector<std::set<std::string>> keys;  // the keys of each object open at the point
    std::string twice;
    const auto check = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start) keys.emplace_back();
        if (event == Event::object_end) keys.pop_back();
        if (event == Event::key && !keys.back().insert(parsed.get<std::string>()).second &&
            twice.empty())
            twice = parsed.get<std::string>();
        return true;
    };
    JsonObject object = nlohmann::json::parse(text.begin(), text.end(), check);
    if (!twice.empty()) throw std::runtime_error("key given twice: " + twice);
    if (!object.is_object()) throw std::runtime_error("not an object: " + std::string(text));
    return object;
}

}  // namespace duduziv::test
