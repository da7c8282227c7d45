// The texts of the system's dialogs as the toolkit prepares them: filters, a message's lines,
// and its tabs.
#include <gtest/gtest.h>

#include "toolkit/dialog_texts.h"

namespace duduziv {
namespace {

TEST(DialogTextsTest, AFilterIsPairsOfADescriptionAndItsPatterns) {
    using Entries = std::vector<FilterEntry>;
    EXPECT_EQ(parse_filter("Файлы сохранненых игр *.ess|*.ess"),
              (Entries{{"Файлы сохранненых игр *.ess", {"*.ess"}}}));
    EXPECT_EQ(parse_filter("Pictures|*.jpg;*.bmp|All|*"),
              (Entries{{"Pictures", {"*.jpg", "*.bmp"}}, {"All", {"*"}}}));
    EXPECT_EQ(parse_filter("Odd|*.x|left over"), (Entries{{"Odd", {"*.x"}}}));
    EXPECT_TRUE(parse_filter("").empty());
}

TEST(DialogTextsTest, EveryCrLfCombinationIsOneLineBreak) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* text;
        Lines lines;
    };
    const Case cases[] = {
        {"a\n\r\rb", {"a", "", "b"}},
        {"a\n\rb", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"без переносов", {"без переносов"}},
        {"a\r\n\t\tb.", {"a", "\t\tb."}},
    };
    for (const Case& c : cases) EXPECT_EQ(message_lines(c.text), c.lines) << c.text;
}

TEST(DialogTextsTest, TabsReachTheNextStopOfEightAverageCharacters) {
    // Every character 5 pixels across, a space 3: stops every 40 pixels.
    const AdvanceOf advance = [](std::string_view c) { return c == " " ? 3.0 : 5.0; };
    EXPECT_EQ(average_char_width(advance), 5);  // (834 * 5 + 166 * 3) / 1000, rounded
    struct Case {
        const char* line;
        const char* expanded;
    };
    const Case cases[] = {
        {"\tx", "              x"},                 // 14 spaces: 42 pixels, the first past 40
        {"ab\tx", "ab          x"},                 // from 10 pixels: 10 spaces to 40
        {"\t\tx", "                           x"},  // to 42, then 27 spaces more to 81
        {"Ж\t", "Ж            "},                   // one character of 5 pixels: 12 spaces to 41
    };
    for (const Case& c : cases) EXPECT_EQ(expand_tabs(c.line, 5, advance), c.expanded) << c.line;
}

}  // namespace
}  // namespace duduziv
