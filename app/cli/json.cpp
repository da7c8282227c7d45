// JSON escaping with UTF-8 checking, and the one-line object.
#include "app/cli/json.h"

#include "app/cli/printable.h"
#include "runtime/utf8.h"

namespace duduziv::cli {

namespace {

bool is_utf8(std::string_view text) {
    char32_t c = 0;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length)
        if ((length = utf8_sequence(text, at, c)) == 0) return false;
    return true;
}

}  // namespace

std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = 0;
        std::size_t length = utf8_sequence(text, at, c);
        if (length == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD for a byte that starts no character
            ++at;
            continue;
        }
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (is_escaped_character(c)) {
            append_unicode_escape(out, c);
        } else {
            out.append(text.substr(at, length));
        }
        at += length;
    }
    out += '"';
    return out;
}

std::string hex_bytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char b : bytes) append_hex_byte(out, static_cast<unsigned char>(b));
    return out;
}

JsonObject& JsonObject::raw(std::string_view key, std::string_view value) {
    if (body_.size() > 1) body_ += ',';
    body_ += json_string(key);
    body_ += ':';
    body_ += value;
    return *this;
}

JsonObject& JsonObject::file(std::string_view path) {
    return this->path("file", path);
}

JsonObject& JsonObject::path(std::string_view key, std::string_view path) {
    string(key, path);
    if (!is_utf8(path)) string(std::string(key) + "_bytes", hex_bytes(path));
    return *this;
}

JsonObject& JsonObject::number(std::string_view key, std::string_view json_number) {
    return raw(key, json_number);
}

JsonObject& JsonObject::array(std::string_view key, const std::vector<JsonObject>& objects) {
    std::string text = "[";
    for (const JsonObject& object : objects) {
        if (text.size() > 1) text += ',';
        text += object.text();
    }
    return raw(key, text + "]");
}

JsonObject& JsonObject::path_or_null(std::string_view key, const std::optional<std::string>& path) {
    return path ? this->path(key, *path) : null(key);
}

JsonObject& JsonObject::paths(std::string_view key, const std::vector<std::string>& paths) {
    std::string list = "[";
    for (const std::string& path : paths) {
        if (list.size() > 1) list += ", ";
        list += json_string(path);
    }
    return raw(key, list + "]");
}

JsonObject& JsonObject::string(std::string_view key, std::string_view value) {
    return raw(key, json_string(value));
}

JsonObject& JsonObject::string_or_null(std::string_view key,
                                       const std::optional<std::string>& value) {
    return value ? string(key, *value) : null(key);
}

JsonObject& JsonObject::integer(std::string_view key, std::int64_t value) {
    return raw(key, std::to_string(value));
}

JsonObject& JsonObject::integer_or_null(std::string_view key, std::optional<std::int64_t> value) {
    return value ? integer(key, *value) : null(key);
}

JsonObject& JsonObject::boolean(std::string_view key, bool value) {
    return raw(key, value ? "true" : "false");
}

JsonObject& JsonObject::object_or_null(std::string_view key,
                                       const std::optional<JsonObject>& object) {
    return raw(key, object ? object->text() : "null");
}

JsonObject& JsonObject::null(std::string_view key) {
    return raw(key, "null");
}

void add_error_codes(JsonObject& line, const std::optional<int>& code, int system_code) {
    if (!code) return;
    line.integer("code", *code)
        .integer_or_null("system_code", system_code != 0 ? std::optional<std::int64_t>(system_code)
                                                         : std::nullopt);
}

}  // namespace duduziv::cli
