// The saves window's focus marks, least size and longest texts, as every backend shows them.
#include "saves_window_scenarios.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "forms/saves.h"
#include "support/save_builder.h"
#include "support/temp_dir.h"
#include "toolkit/application.h"

namespace duduziv::test {

namespace {

// A folder of one save, so that the characters' list, the rename and the folder's buttons
// are there to take the focus.
std::string folder_of_one_save(TempDir& dir) {
    ChainedLayout layout;
    layout.name = "Kendo";
    dir.write("Кендо.ess", make_chained_save(layout).bytes);
    return dir.path().string();
}

}  // namespace

void each_tab_shows_the_focus(Driver& driver) {
    TempDir dir;
    auto& window = Application.CreateForm<TSavesForm>();
    window.open_folder(folder_of_one_save(dir));
    driver.show(window);
    const std::uint32_t mark = driver.rgb(clWindowText), face = driver.rgb(clBtnFace);
    std::set<std::string> reached;
    for (int tab = 0; tab < 8; ++tab) {
        const Grab before = driver.grab(window);
        const std::string from = driver.focus(window);
        driver.key(window, Key::Tab);
        const std::string to = driver.focus(window);
        EXPECT_NE(to, from);
        EXPECT_NE(driver.grab(window).rgb, before.rgb) << "Tab from " << from << " to " << to;
        reached.insert(to);
        const Grab now = driver.grab(window);
        for (const std::string name : {"Button_Rename", "Button_Refresh", "Button_Close"}) {
            const TControl& b = *window.FindControl(name);
            EXPECT_EQ(now.at(b.Left + 4, b.Top + 4), name == to ? mark : face) << name;
            EXPECT_EQ(now.at(b.Left + 5, b.Top + 4), face) << name;  // every other pixel
        }
    }
    // Round the window's tab stops, the disabled ones passed over.
    EXPECT_EQ(reached, (std::set<std::string>{"List_Characters", "List_Saves", "Button_Rename",
                                              "Button_Refresh", "Button_Close", "List_Folders",
                                              "Button_Folder"}));
}

}  // namespace duduziv::test
