// The command line's file on Linux: the argument's bytes, made absolute.
#include "app/file_argument.h"

#include <filesystem>
#include <system_error>

namespace duduziv {

std::optional<std::string> file_argument(int argc, const char* const* argv, int index) {
    if (index < 1 || argc <= index || !argv[index] || !*argv[index]) return std::nullopt;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(argv[index], error);
    // Without a current folder the path is taken as given.
    if (error) return std::string(argv[index]);
    return absolute.string();
}

}  // namespace duduziv
