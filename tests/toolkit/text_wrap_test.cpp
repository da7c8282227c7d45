// Word wrapping: where lines break (spaces, a path's separators, inside a word too wide for a
// line), on a measure of ten pixels a character, and a wrapped label on the scripted backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/headless/headless_backend.h"
#include "toolkit/text_wrap.h"

namespace duduziv {
namespace {

using Lines = std::vector<std::string>;

// Ten pixels a character, whatever its length in UTF-8.
int ten_a_character(const std::string& line) {
    return 10 * int(std::count_if(line.begin(), line.end(), [](char c) {
               return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
           }));
}

TEST(TextWrapTest, LinesBreakWhereTheyMayAndFitTheWidth) {
    struct Case {
        const char* text;
        int width;
        Lines lines;
    };
    const Case cases[] = {
        {"Имя длиннее прежнего", 110, {"Имя длиннее", "прежнего"}},
        {"Имя длиннее прежнего", 200, {"Имя длиннее прежнего"}},
        // The space that ends a line is dropped, the ones inside a line kept.
        {"один  два три", 90, {"один  два", "три"}},
        {"C:\\Games\\Saves\\save01.ess", 100, {"C:\\Games\\", "Saves\\", "save01.ess"}},
        {"/home/player/saves/a.ess", 130, {"/home/player/", "saves/a.ess"}},
        // Too wide for a line alone: broken between characters, never inside one.
        {"ааааааааааааа", 50, {"ааааа", "ааааа", "ааа"}},
        {"ок ааааааааа", 50, {"ок", "ааааа", "аааа"}},
        {"абв", 5, {"а", "б", "в"}},
        {"a\n\nb c", 10, {"a", "", "b", "c"}},
        {"", 100, {""}},
    };
    for (const Case& c : cases) {
        const Lines lines = wrap_text(c.text, c.width, ten_a_character);
        EXPECT_EQ(lines, c.lines) << c.text;
        // A line wider than the width holds one character alone.
        for (const std::string& line : lines) {
            if (ten_a_character(line) > 10) {
                EXPECT_LE(ten_a_character(line), c.width) << line;
            }
        }
    }
}

struct WrapForm : TForm {
    WrapForm() : TForm("WrapForm") {
        ClientWidth = 200;
        ClientHeight = 100;
    }
    TLabel Note{*this, "Note"};
};

TEST(TextWrapTest, AWrappedLabelKeepsItsWidthAndTakesItsLinesHeight) {
    HeadlessBackend backend;
    Application.Initialize(backend);
    auto& form = Application.CreateForm<WrapForm>();
    form.Note.Font = TFont{"Tahoma", 10, clWindowText};  // 5 pixels a character
    form.Note.WordWrap = true;
    form.Note.SetBounds(0, 0, 60, 1);
    Application.ShowMainForm();
    form.Note.SetCaption("Имя длиннее прежнего: файлы будут записаны заново.");
    EXPECT_EQ(form.Note.Width, 60);
    const Lines lines = form.Note.Lines();
    EXPECT_EQ(lines, (Lines{"Имя длиннее", "прежнего:", "файлы будут", "записаны", "заново."}));
    EXPECT_EQ(form.Note.Height, 5 * headless_text_metrics(form.Note.Font, "").height);
    // Each line drawn on a row of its own, none cut: the last one's ink is there.
    const Pixels picture = headless_picture(form);
    const int line = headless_text_metrics(form.Note.Font, "").height;
    EXPECT_EQ(picture.at(0, 4 * line + 2), 0x000000u);
    EXPECT_EQ(picture.at(5 * 7 - 2, 4 * line + 2), 0x000000u);  // "заново." ends at 35
    EXPECT_NE(picture.at(5 * 7 + 1, 4 * line + 2), 0x000000u);
    Application.Shutdown();
}

}  // namespace
}  // namespace duduziv
