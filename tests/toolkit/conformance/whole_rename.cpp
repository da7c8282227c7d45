// The whole rename through the main window, as the user does it, on the driver's backend.
#include "whole_rename.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/main.h"
#include "support/save_builder.h"
#include "support/temp_dir.h"
#include "toolkit/application.h"

namespace duduziv::test {

void rename_through_the_main_window(Driver& driver) {
    TempDir dir;
    const std::string path = dir.write("Сохранение Кендо.ess", make_save({.name = "Kendo"}));
    const Bytes before = read_file(path);
    auto& window = Application.CreateForm<TMainForm>();
    driver.show(window);
    auto click = [&](const TControl& c) {
        return [&, x = c.Left + c.Width / 2, y = c.Top + c.Height / 2] {
            driver.move_to(window, x, y);
            driver.press(window, x, y);
            driver.release(window, x, y);
        };
    };
    EXPECT_EQ(
        driver.work_windows({{UserStep::ChooseFile, path, "", 0}}, click(window.SB_Choose_File)),
        std::vector<Shown>{});
    EXPECT_EQ(window.Label_Filename.Caption(), "Сохранение Кендо.ess");
    EXPECT_EQ(window.Label_Old_Name.Caption(), "Kendo");
    EXPECT_EQ(driver.work_windows({{UserStep::TypeAndClick, "Dain", "Button_Ok", 0}},
                                  click(window.SB_Choose_Name)),
              (std::vector<Shown>{{"Введите новое имя персонажа ", ""}}));
    EXPECT_EQ(window.Label_Old_Name.Caption(), "Kendo -> Dain");
    EXPECT_EQ(
        driver.work_windows({{UserStep::Answer, "", "", IDYES}}, click(window.SB_Save_Changes)),
        (std::vector<Shown>{{"Запись нового имени", "Сохранить новое имя в этом же файле?"}}));
    Bytes expected = before;
    for (std::size_t at = expected.find("Kendo"); at != std::string::npos;
         at = expected.find("Kendo", at))
        expected.replace(at, 5, std::string("Dain\0", 5));
    const Bytes after = read_file(path);
    EXPECT_TRUE(after == expected) << "changed: " << differing_offsets(before, after);
    EXPECT_NE(expected, before);
}

}  // namespace duduziv::test
