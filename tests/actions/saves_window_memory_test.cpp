// What the saves window keeps between runs read back, and what it forgets: a place that does
// not read as one, a folder that is gone, an order it does not know.
#include <gtest/gtest.h>

#include "actions/saves_window_memory.h"
#include "runtime/settings.h"
#include "support/temp_dir.h"

namespace duduziv {
namespace {

class MemorySettings final : public SettingsStore {
  public:
    SettingsGroup read(const std::string& group) override { return groups[group]; }
    bool write(const std::string& group, const SettingsGroup& values) override {
        groups[group] = values;
        return true;
    }
    std::map<std::string, SettingsGroup> groups;
};

TEST(SavesWindowMemoryTest, WhatWasKeptComesBackAndWhatIsGoneIsForgotten) {
    test::TempDir dir;
    MemorySettings settings;
    const ScopedSettings in_place(settings);
    const SavesWindowMemory kept{WindowPlace{-20, 30, 900, 600}, dir.path().string(),
                                 SavesOrder{CharacterOrder::Name, true, SaveOrder::Days, false}};
    ASSERT_TRUE(remember_saves_window(kept));
    EXPECT_EQ(recall_saves_window(), kept);

    struct Case {
        const char* place;
        std::optional<WindowPlace> recalled;
    };
    const Case cases[] = {
        {"1,2,3,4", WindowPlace{1, 2, 3, 4}},
        {"1,2,3", std::nullopt},
        {"1,2,3,4,5", std::nullopt},
        {"1,2,3,4,", std::nullopt},
        {"1, 2,3,4", std::nullopt},
        {"a,b,c,d", std::nullopt},
        {"1,2,0,4", std::nullopt},
        {"1,2,3,-4", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        settings.groups["saves-window"]["place"] = c.place;
        EXPECT_EQ(recall_saves_window().place, c.recalled);
    }
    settings.groups["saves-window"] = {{"folder", (dir.path() / "gone").string()},
                                       {"order", "name,sideways"}};
    EXPECT_EQ(recall_saves_window(), SavesWindowMemory{});
}

}  // namespace
}  // namespace duduziv
