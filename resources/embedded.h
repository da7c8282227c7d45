// The program's pictures, embedded: the bytes of each file by its name ("hero.jpg").
#pragma once

#include <string_view>

namespace duduziv {

// Empty when no file of that name was embedded.
std::string_view embedded_file(std::string_view name);

}  // namespace duduziv
