// The characters of a code page's bytes, from iconv.
#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "runtime/cp1251_native.h"

namespace duduziv {

namespace {

// One iconv descriptor, closed on every way out.
class Converter {
  public:
    explicit Converter(const std::string& from) : cd_(iconv_open("UTF-32LE", from.c_str())) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw CodePageUnavailable("no converter from " + from +
                                      " to Unicode (iconv_open: " + std::strerror(errno) + ")");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // The character of one byte, or 0 when it has none.
    char32_t of(unsigned char byte) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // a fresh state for each byte
        char in[1] = {static_cast<char>(byte)};
        unsigned char out[4] = {};
        char* in_at = in;
        char* out_at = reinterpret_cast<char*>(out);
        std::size_t in_left = 1, out_left = 4;
        if (iconv(cd_, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) ||
            out_left != 0)
            return 0;
        return char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16 |
               char32_t(out[3]) << 24;
    }

  private:
    iconv_t cd_;
};

}  // namespace

std::array<char32_t, 256> native_code_page_chars(unsigned code_page) {
    Converter converter("CP" + std::to_string(code_page));
    std::array<char32_t, 256> chars{};
    for (int b = 0; b < 256; ++b) chars[b] = converter.of(static_cast<unsigned char>(b));
    return chars;
}

}  // namespace duduziv
