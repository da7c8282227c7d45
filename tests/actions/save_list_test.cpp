// A folder's saves listed: which names are backups and of which save, and where a path's
// folder ends.
#include <gtest/gtest.h>

#include "actions/save_list.h"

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

}  // namespace
}  // namespace duduziv
