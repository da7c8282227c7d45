// A folder's saves listed: which names are backups and of which save, where a path's folder
// ends, and which of a folder's entries are listed at all.
#include <gtest/gtest.h>

#include <filesystem>

#include "actions/save_list.h"
#include "support/save_builder.h"

namespace duduziv {
namespace {

TEST(SaveListTest, BackupsAreNamedAfterTheirSave) {
    struct Case {
        const char* name;
        std::optional<std::string> save;
    };
    const Case cases[] = {
        {"quiksave.ess.bak", "quiksave.ess"},
        {"quiksave.ess.1.bak", "quiksave.ess"},
        {"quiksave.ess.12.bak", "quiksave.ess"},
        {"Quik.ESS.3.bak", "Quik.ESS"},
        // A number that is part of the save's own name stays in it.
        {"save.1.bak", "save.1"},
        {"quiksave.ess.tmp.bak", "quiksave.ess.tmp"},
        {"quiksave.ess", std::nullopt},
        {"quiksave.ess.bak.txt", std::nullopt},
        {".bak", std::nullopt},
        {"quiksave.ess.BAK", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(backup_of(c.name), c.save);
    }
}

TEST(SaveListTest, APathsFolderAndName) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    const Case cases[] = {
        {"Saves/a.ess", "Saves", "a.ess"},
        {"/a.ess", "/", "a.ess"},
        {"a.ess", "", "a.ess"},
        {"/home/p/Saves/a.ess", "/home/p/Saves", "a.ess"},
#if defined(_WIN32)
        {"C:\\Saves\\a.ess", "C:\\Saves", "a.ess"},
        {"C:\\a.ess", "C:\\", "a.ess"},
        {"C:a.ess", "C:", "a.ess"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(folder_of(c.path), c.folder);
        EXPECT_EQ(name_in_folder(c.path), c.name);
    }
}

// Each entry alone in a folder, and what the listing makes of it: a save (its name), a save
// that is gone (the name of its save), or nothing. Every file holds a save's bytes, so only
// the names and kinds tell.
TEST(SaveListTest, OnlyFilesNamedDotEssAndTheirBackupsAreListed) {
    struct Case {
        const char* entry;
        bool folder;
        std::optional<std::string> listed;
        bool gone = false;
    };
    const Case cases[] = {
        {"a.ess", false, "a.ess"},
        {"A.ESS", false, "A.ESS"},
        {"Chess", false, std::nullopt},
        {"x.ess", true, std::nullopt},
        {"a.ess.bak", false, "a.ess", true},
        {"a.ess.2.bak", false, "a.ess", true},
        {"notes.txt.bak", false, std::nullopt},
        {"Chess.bak", false, std::nullopt},
        {"notes.1.bak", false, std::nullopt},
    };
    const test::Bytes save = test::make_chained_save({}).bytes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        test::TempDir dir;
        if (c.folder)
            std::filesystem::create_directory(std::filesystem::u8path(dir.file(c.entry)));
        else
            dir.write(c.entry, save);
        const std::vector<ListedSave> saves = list_folder_saves(dir.path().string());
        ASSERT_EQ(saves.size(), c.listed ? 1u : 0u);
        if (!c.listed) continue;
        EXPECT_EQ(name_in_folder(saves[0].path), *c.listed);
        EXPECT_EQ(saves[0].gone, c.gone);
        EXPECT_EQ(saves[0].facts.player_name, c.gone ? "" : "Marina");
        EXPECT_EQ(saves[0].backups.size(), c.gone ? 1u : 0u);
    }
}

}  // namespace
}  // namespace duduziv
