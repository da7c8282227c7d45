// JSON text for the command line's reports: escaped strings and one-line objects.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duduziv::cli {

// A quoted JSON string of `text`. Bytes that are not valid UTF-8 become U+FFFD, so that the
// result is valid UTF-8 whatever came in (a path on Linux may be any bytes); control
// characters, C0 and C1 alike, and the bidirectional controls are written as \uXXXX.
std::string json_string(std::string_view text);

// The lower-case hex digits of raw bytes.
std::string hex_bytes(std::string_view bytes);

// One JSON object on one line, its members in the order they were added.
class JsonObject {
  public:
    // "file", and beside it "file_bytes" (hex) when the path holds bytes that are not UTF-8,
    // which "file" can only show as U+FFFD: two such paths then still differ.
    JsonObject& file(std::string_view path);
    // The same under another key: `key`, and `key`_bytes beside it.
    JsonObject& path(std::string_view key, std::string_view path);
    JsonObject& path_or_null(std::string_view key, const std::optional<std::string>& path);
    // An array of paths (each not UTF-8 one shown with U+FFFD).
    JsonObject& paths(std::string_view key, const std::vector<std::string>& paths);
    JsonObject& string(std::string_view key, std::string_view value);
    JsonObject& string_or_null(std::string_view key, const std::optional<std::string>& value);
    JsonObject& integer(std::string_view key, std::int64_t value);
    JsonObject& integer_or_null(std::string_view key, std::optional<std::int64_t> value);
    JsonObject& boolean(std::string_view key, bool value);
    JsonObject& null(std::string_view key);
    // A number already written as JSON writes it ("104", "14.7640638", "null").
    JsonObject& number(std::string_view key, std::string_view json_number);
    JsonObject& array(std::string_view key, const std::vector<JsonObject>& objects);
    JsonObject& object_or_null(std::string_view key, const std::optional<JsonObject>& object);

    std::string text() const { return body_ + "}"; }

  private:
    JsonObject& raw(std::string_view key, std::string_view value);

    std::string body_ = "{";
};

// An I/O error's numbers, when there is one: "code", and "system_code", the system's own
// number (null when the program found the fault itself, 0 in `system_code`).
void add_error_codes(JsonObject& line, const std::optional<int>& code, int system_code);

}  // namespace duduziv::cli
