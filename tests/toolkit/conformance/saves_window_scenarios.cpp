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

void the_saves_window_keeps_its_least_size(Driver& driver) {
    TempDir dir;
    auto& window = Application.CreateForm<TSavesForm>();
    window.open_folder(folder_of_one_save(dir));
    driver.show(window);
    driver.resize(window, 300, 200);
    EXPECT_EQ(window.ClientWidth, 560);
    EXPECT_EQ(window.ClientHeight, 400);
    const Grab least = driver.grab(window);
    EXPECT_EQ(least.width, 560);
    EXPECT_EQ(least.height, 400);
    const auto inside = [&](const TRect& r) {
        return r.left >= 0 && r.top >= 0 && r.left + r.width <= window.ClientWidth &&
               r.top + r.height <= window.ClientHeight && r.width > 0 && r.height > 0;
    };
    const auto meet = [](const TRect& a, const TRect& b) {
        return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
               b.top < a.top + a.height;
    };
    for (const TControl* c : window.Controls()) {
        EXPECT_TRUE(inside(c->BoundsRect())) << c->Name();
        for (const TControl* other : window.Controls())
            if (other != c &&
                (c->Kind() == ControlKind::Button || c->Kind() == ControlKind::ListBox) &&
                (other->Kind() == ControlKind::Button || other->Kind() == ControlKind::ListBox)) {
                EXPECT_FALSE(meet(c->BoundsRect(), other->BoundsRect()))
                    << c->Name() << " and " << other->Name();
            }
        if (c->Kind() == ControlKind::Button) {
            // The caption's ink clear of the frames and the focus mark.
            const TextMetrics m = driver.backend().measure_text(c->Font, c->Caption());
            EXPECT_LE(m.ink_width(), c->Width - 12) << c->Name();
            EXPECT_LE(m.height, c->Height - 4) << c->Name();
        }
    }
    driver.resize(window, 900, 640);
    EXPECT_EQ(window.ClientWidth, 900);
    EXPECT_EQ(window.List_Characters.BoundsRect(), (TRect{8, 110, 352, 430}));
    EXPECT_EQ(window.List_Saves.BoundsRect(), (TRect{368, 110, 524, 430}));
    EXPECT_EQ(window.Button_Folder.BoundsRect(), (TRect{764, 8, 128, 23}));
    EXPECT_EQ(window.Button_Close.BoundsRect(), (TRect{784, 608, 108, 25}));
    EXPECT_EQ(driver.grab(window).width, 900);
}

}  // namespace duduziv::test
