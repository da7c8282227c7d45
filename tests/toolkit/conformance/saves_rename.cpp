// The whole rename through the saves window, as the user does it, on the driver's backend.
#include "saves_rename.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "forms/saves.h"
#include "support/save_builder.h"
#include "support/stored_names.h"
#include "support/temp_dir.h"
#include "toolkit/application.h"

namespace duduziv::test {

void rename_through_the_saves_window(Driver& driver) {
    TempDir dir;
    const auto write = [&dir](const std::string& file, const std::string& name, int age) {
        ChainedLayout layout;
        layout.name = name;
        const std::string path = dir.write(file, make_chained_save(layout).bytes);
        // The path is UTF-8, which a path made from a char string is not on Windows.
        const std::u8string utf8(path.begin(), path.end());
        std::filesystem::last_write_time(
            utf8, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(age));
        return path;
    };
    const std::string first = write("Кендо 1.ess", "Kendo", 100);
    const std::string second = write("Кендо 2.ess", "Kendo", 200);
    const std::string other = write("other.ess", "Olga", 300);
    const Bytes first_before = read_file(first), other_before = read_file(other);

    auto& window = Application.CreateForm<TSavesForm>();
    window.open_folder(dir.path().string());
    driver.show(window);
    EXPECT_EQ(driver.focus(window), "List_Characters");
    EXPECT_EQ(window.List_Characters.ItemIndex(), 0);
    const std::vector<Shown> shown =
        driver.work_windows({{UserStep::TypeAndClick, "Kendo Dainovich", "Button_Ok", 0},
                             {UserStep::TypeAndClick, "", "Button_Yes", 0},
                             {UserStep::TypeAndClick, "", "Button_Close", 0}},
                            [&] {
                                driver.key(window, Key::F2);
                                // The work runs one file a step on the window's own loop, then
                                // tells its summary.
                                for (int i = 0; window.Working() && i < 1000; ++i) driver.wait(10);
                            });
    EXPECT_EQ(shown, (std::vector<Shown>{
                         {"Новое имя персонажа", ""}, {"Переименование", ""}, {"Итог", ""}}));
    EXPECT_FALSE(window.Working());
    EXPECT_EQ(stored_name_in(first), "Kendo Dainovich");
    EXPECT_EQ(stored_name_in(second), "Kendo Dainovich");
    EXPECT_EQ(read_file(first + ".bak"), first_before);
    EXPECT_FALSE(read_file(second + ".bak").empty());
    EXPECT_EQ(read_file(other), other_before);
    ASSERT_EQ(window.List_Characters.RowCount(), 2);
    EXPECT_EQ(window.Model().CharacterName(std::size_t(window.List_Characters.ItemIndex())),
              "Kendo Dainovich");
}

void refused_restores_through_the_saves_window(Driver& driver) {
    struct Case {
        const char* what;
        bool link;  // the backup is a hard link to the save; else it holds no save
    };
    for (const Case c : {Case{"no save", false}, Case{"the save itself", true}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ChainedLayout layout;
        layout.name = "Kendo";
        const std::string save = dir.write("a.ess", make_chained_save(layout).bytes);
        const std::u8string utf8(save.begin(), save.end());
        if (c.link)
            std::filesystem::create_hard_link(utf8, std::u8string(utf8) + u8".bak");
        else
            write_file(save + ".bak", "not a save");
        const Bytes before = read_file(save);

        auto& window = Application.CreateForm<TSavesForm>();
        window.open_folder(dir.path().string());
        driver.show(window);
        driver.key(window, Key::Tab);  // to the saves of the chosen character
        driver.key(window, Key::Down);
        ASSERT_TRUE(window.Button_Restore.Enabled.get());
        const std::vector<Shown> shown =
            driver.work_windows({{UserStep::TypeAndClick, "", "Button_Close", 0}},
                                [&] { window.Button_Restore.Click(); });
        // Straight to what came of it: nothing is asked of a restore that cannot be.
        EXPECT_EQ(shown, (std::vector<Shown>{{"Итог", ""}}));
        EXPECT_EQ(read_file(save), before);
        EXPECT_FALSE(std::filesystem::exists(std::u8string(utf8) + u8".1.bak"));
        Application.Shutdown();
        driver.settle();
        Application.Initialize(driver.backend());
    }
}

}  // namespace duduziv::test
