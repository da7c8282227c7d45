// Reading one flat JSON object, strictly.
#include "app/json_reader.h"

#include <stdexcept>

namespace duduziv::test {

namespace {

class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    JsonObject object() {
        JsonObject members;
        expect('{');
        if (peek() == '}') {
            ++at_;
        } else {
            for (;;) {
                std::string key = string();
                expect(':');
                if (!members.emplace(key, value()).second) fail("key given twice: " + key);
                if (peek() == ',') {
                    ++at_;
                    continue;
                }
                expect('}');
                break;
            }
        }
        if (at_ != text_.size()) fail("text after the object");
        return members;
    }

  private:
    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error("bad JSON at " + std::to_string(at_) + ": " + why);
    }
    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    unsigned char byte(std::size_t i) const {
        if (i >= text_.size()) fail("unexpected end");
        return static_cast<unsigned char>(text_[i]);
    }
    void expect(char c) {
        if (peek() != c) fail(std::string("expected ") + c);
        ++at_;
    }

    JsonValue value() {
        JsonValue v;
        if (peek() == '"') {
            v.kind = JsonValue::Kind::String;
            v.text = string();
        } else if (literal("null")) {
        } else if (literal("true")) {
            v.kind = JsonValue::Kind::Boolean;
            v.boolean = true;
        } else if (literal("false")) {
            v.kind = JsonValue::Kind::Boolean;
        } else {
            v.kind = JsonValue::Kind::Number;
            v.number = integer();
        }
        return v;
    }

    bool literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    std::int64_t integer() {
        bool negative = peek() == '-';
        if (negative) ++at_;
        std::size_t first = at_;
        std::int64_t n = 0;
        while (peek() >= '0' && peek() <= '9') n = n * 10 + (text_[at_++] - '0');
        if (at_ == first || (text_[first] == '0' && at_ - first > 1)) fail("bad number");
        return negative ? -n : n;
    }

    static void append_utf8(std::string& out, char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    std::string string() {
        expect('"');
        std::string out;
        for (;;) {
            unsigned char b = byte(at_);
            if (b == '"') {
                ++at_;
                return out;
            }
            if (b < 0x20) fail("raw control character");
            if (b == '\\') {
                char e = static_cast<char>(byte(at_ + 1));
                at_ += 2;
                switch (e) {
                    case '"':
                        out += '"';
                        break;
                    case '\\':
                        out += '\\';
                        break;
                    case '/':
                        out += '/';
                        break;
                    case 'b':
                        out += '\b';
                        break;
                    case 'f':
                        out += '\f';
                        break;
                    case 'n':
                        out += '\n';
                        break;
                    case 'r':
                        out += '\r';
                        break;
                    case 't':
                        out += '\t';
                        break;
                    case 'u': {
                        char32_t c = 0;
                        for (int i = 0; i < 4; ++i) {
                            char h = static_cast<char>(byte(at_++));
                            int d = h >= '0' && h <= '9'   ? h - '0'
                                    : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                    : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                           : -1;
                            if (d < 0) fail("bad \\u escape");
                            c = c * 16 + static_cast<char32_t>(d);
                        }
                        if (c >= 0xD800 && c <= 0xDFFF) fail("surrogate escapes are not used here");
                        append_utf8(out, c);
                        break;
                    }
                    default:
                        fail("bad escape");
                }
                continue;
            }
            out += utf8_character();
        }
    }

    // One well-formed UTF-8 character, taken as it stands.
    std::string utf8_character() {
        unsigned char lead = byte(at_);
        std::size_t extra = lead < 0x80             ? 0
                            : (lead & 0xE0) == 0xC0 ? 1
                            : (lead & 0xF0) == 0xE0 ? 2
                            : (lead & 0xF8) == 0xF0 ? 3
                                                    : 9;
        if (extra == 9) fail("not UTF-8");
        char32_t c = lead & (0x7F >> extra);
        for (std::size_t i = 1; i <= extra; ++i) {
            if ((byte(at_ + i) & 0xC0) != 0x80) fail("not UTF-8");
            c = (c << 6) | (byte(at_ + i) & 0x3F);
        }
        static constexpr char32_t kLowest[] = {0, 0x80, 0x800, 0x10000};
        if (c < kLowest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) fail("not UTF-8");
        std::string out(text_.substr(at_, extra + 1));
        at_ += extra + 1;
        return out;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

JsonObject read_json_object(std::string_view text) {
    return Reader(text).object();
}

}  // namespace duduziv::test
