// The file named at start and the dropped files, on the driver's backend.
#include "main_window_scenarios.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/main.h"
#include "support/save_builder.h"
#include "support/temp_dir.h"
#include "toolkit/application.h"

namespace duduziv::test {

namespace {

const Shown kNotASave{"Внимание", "Файл не является сохранной игрой!"};

// A real save where the samples are there, else one of the same name made here.
std::string kendo_in(const TempDir& folder) {
    const std::string sample = sample_path("Kendo0000.ess");
    return folder.write("Kendo0000.ess",
                        sample.empty() ? make_save({.name = "Kendo"}) : read_file(sample));
}

}  // namespace

void file_named_at_start(Driver& driver) {
    TempDir folder;
    const std::string save = kendo_in(folder);
    struct Case {
        const char* what;
        std::string path;
        const char* file_label;
        const char* name_label;
        std::vector<Shown> boxes;
    };
    const Case cases[] = {
        {"a save", save, "Kendo0000.ess", "Kendo", {}},
        {"not a saved game",
         folder.write("a.ess", "tes3 and more"),
         "(файл не выбран)",
         "(имени нет)",
         {kNotASave}},
        {"no such file", folder.file("missing.ess"), "(файл не выбран)", "(имени нет)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& main = Application.CreateForm<TMainForm>();
        main.load_at_start(c.path);
        EXPECT_EQ(driver.close_windows(int(c.boxes.size()), [&] { driver.show(main); }), c.boxes);
        EXPECT_EQ(main.Label_Filename.Caption(), c.file_label);
        EXPECT_EQ(main.Label_Old_Name.Caption(), c.name_label);
        EXPECT_EQ(main.Label_Save_Changes.Caption(), "Сохранить изменения");
        Application.DestroyForm(main);
        driver.settle();
    }
}

void files_dropped_on_the_main_window(Driver& driver) {
    TempDir folder;
    const std::string save = kendo_in(folder);
    const std::string other = folder.write("Olga.ess", make_save({.name = "Olga"}));
    const std::string wrong = folder.write("wrong.ess", "tes3 and more");
    auto& main = Application.CreateForm<TMainForm>();
    driver.show(main);
    auto click = [&](const TControl& c) {
        return [&driver, &main, x = c.Left + c.Width / 2, y = c.Top + c.Height / 2] {
            driver.move_to(main, x, y);
            driver.press(main, x, y);
            driver.release(main, x, y);
        };
    };
    // While the about window or the help box is up, a drop is not taken.
    driver.work_windows({{UserStep::DropAndClose, save, "", 0}}, click(main.SB_Author));
    driver.work_windows({{UserStep::DropAndClose, save, "", 0}}, click(main.SB_Rules));
    EXPECT_EQ(main.Label_Old_Name.Caption(), "(имени нет)");

    EXPECT_EQ(driver.close_windows(1, [&] { driver.drop(main, {folder.file("missing.ess")}); }),
              std::vector<Shown>{});
    EXPECT_EQ(main.Label_Filename.Caption(), "(файл не выбран)");
    EXPECT_EQ(driver.close_windows(1,
                                   [&] {
                                       driver.drop(main, {wrong, save});
                                   }),
              std::vector<Shown>{kNotASave})
        << "only the first file of a drop is loaded";
    EXPECT_EQ(main.Label_Filename.Caption(), "(файл не выбран)");
    EXPECT_EQ(driver.close_windows(1,
                                   [&] {
                                       EXPECT_TRUE(driver.drop(main, {save, other}));
                                   }),
              std::vector<Shown>{});
    EXPECT_EQ(main.Label_Filename.Caption(), "Kendo0000.ess");
    EXPECT_EQ(main.Label_Old_Name.Caption(), "Kendo");
}

}  // namespace duduziv::test
