// The file label's text: a path's base name, cut by characters.
#include <gtest/gtest.h>

#include "forms/file_label.h"

namespace duduziv {
namespace {

TEST(FileLabelTest, BaseNameCutTo32Characters) {
    struct Case {
        std::string path;
        std::string label;
    };
#if defined(_WIN32)
    const char* sep = "\\";
#else
    const char* sep = "/";
#endif
    const std::string forty(40, 'a');
    const Case cases[] = {
        {"plain.ess", "plain.ess"},
        {std::string("saves") + sep + "Kendo0000.ess", "Kendo0000.ess"},
        {std::string("x") + sep + forty, std::string(32, 'a')},
        {forty, std::string(32, 'a')},
        // Cut by characters, never inside one.
        {std::string("d") + sep + "Сохранение_игры_номер_один_и_два_и_три.ess",
         "Сохранение_игры_номер_один_и_два"},
#if !defined(_WIN32)
        {"a\\b.ess", "a\\b.ess"},  // a backslash is an ordinary character here
#else
        {"a/b.ess", "a/b.ess"},  // only the backslash separates
#endif
    };
    for (const auto& c : cases) EXPECT_EQ(file_label(c.path), c.label) << c.path;
}

}  // namespace
}  // namespace duduziv
