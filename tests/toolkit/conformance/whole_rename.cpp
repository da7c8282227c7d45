// The whole rename through the main window, as the user does it, on the driver's backend.
#include "whole_rename.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/main.h"
#include "support/save_builder.h"
#include "support/temp_dir.h"
#include "toolkit/application.h"

namespace duduziv::test {

namespace {

// The main window with the save chosen in the file dialog and "Dain" typed into the new-name
// dialog, and the user's click on a control of it.
struct NewNameChosen {
    TMainForm& window;
    std::function<std::function<void()>(const TControl&)> click;
};

NewNameChosen choose_save_and_name(Driver& driver, const std::string& path) {
    auto& window = Application.CreateForm<TMainForm>();
    driver.show(window);
    auto click = [&driver, &window](const TControl& c) -> std::function<void()> {
        return [&driver, &window, x = c.Left + c.Width / 2, y = c.Top + c.Height / 2] {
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
    return {window, click};
}

const std::vector<Shown> kQuestion = {
    {"Запись нового имени", "Сохранить новое имя в этом же файле?"}};

}  // namespace

void rename_through_the_main_window(Driver& driver) {
    TempDir dir;
    const std::string path = dir.write("Сохранение Кендо.ess", make_save({.name = "Kendo"}));
    const Bytes before = read_file(path);
    NewNameChosen chosen = choose_save_and_name(driver, path);
    EXPECT_EQ(driver.work_windows({{UserStep::Answer, "", "", IDYES}},
                                  chosen.click(chosen.window.SB_Save_Changes)),
              kQuestion);
    Bytes expected = before;
    for (std::size_t at = expected.find("Kendo"); at != std::string::npos;
         at = expected.find("Kendo", at))
        expected.replace(at, 5, std::string("Dain\0", 5));
    const Bytes after = read_file(path);
    EXPECT_TRUE(after == expected) << "changed: " << differing_offsets(before, after);
    EXPECT_NE(expected, before);
}

void save_question_left_unanswered(Driver& driver) {
    TempDir dir;
    const std::string path = dir.write("Сохранение Кендо.ess", make_save({.name = "Kendo"}));
    const Bytes before = read_file(path);
    NewNameChosen chosen = choose_save_and_name(driver, path);
    EXPECT_EQ(driver.work_windows({{UserStep::Unanswered, "", "", 0}},
                                  chosen.click(chosen.window.SB_Save_Changes)),
              kQuestion);
    const Bytes after = read_file(path);
    EXPECT_TRUE(after == before) << "changed: " << differing_offsets(before, after);
    EXPECT_EQ(chosen.window.Label_Old_Name.Caption(), "Kendo -> Dain") << "still to be saved";
}

}  // namespace duduziv::test
