// The window program's standard streams on Linux: the bytes as they are.
#include <cstdio>

#include "app/window_options.h"

namespace duduziv {

void write_standard(bool error, std::string_view text) {
    std::FILE* stream = error ? stderr : stdout;
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

}  // namespace duduziv
