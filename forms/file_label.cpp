// The base name of a path, cut to what the file label shows.
#include "forms/file_label.h"

#include <string_view>

namespace duduziv {

std::string file_label(const std::string& path) {
#if defined(_WIN32)
    constexpr char kSeparator = '\\';
#else
    constexpr char kSeparator = '/';
#endif
    std::size_t slash = path.rfind(kSeparator);
    std::string_view base = slash == std::string::npos ? std::string_view(path)
                                                       : std::string_view(path).substr(slash + 1);
    // 32 characters, counted as UTF-8 sequences so that none is cut in half.
    std::size_t end = 0;
    for (int characters = 0; end < base.size() && characters < 32; ++characters) {
        ++end;
        while (end < base.size() && (static_cast<unsigned char>(base[end]) & 0xC0) == 0x80) ++end;
    }
    return std::string(base.substr(0, end));
}

}  // namespace duduziv
