// UTF-8 and UTF-16 for the Windows wide-character calls.
#pragma once

#include <string>
#include <string_view>

namespace duduziv {

std::wstring utf8_to_wide(std::string_view utf8);
std::string wide_to_utf8(std::wstring_view wide);

}  // namespace duduziv
