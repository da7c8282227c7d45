// The saves of several folders at once: each file once however many ways lead to it, and a
// VirtualStore copy paired with the save under Program Files that it stands in for.
#include <gtest/gtest.h>

#include <filesystem>

#include "actions/folder_saves.h"
#include "runtime/folder.h"
#include "support/save_builder.h"
#include "support/symlink.h"

namespace duduziv {
namespace {

namespace fs = std::filesystem;

std::string folder_at(const test::TempDir& dir, const std::string& relative) {
    const std::string path = dir.file(relative);
    fs::create_directories(fs::u8path(path));
    return path;
}

std::string written(const std::string& folder, const std::string& name) {
    const std::string path = path_in_folder(folder, name);
    test::write_file(path, test::make_chained_save({}).bytes);
    return path;
}

// The same folder named twice, a link to it, and a second name of one of its files in another
// folder: the set holds each file once, under the folder that showed it first, and counts it
// there.
TEST(SaveSetTest, EachFileOnceWhateverWayLeadsToIt) {
    test::TempDir dir;
    const std::string one = folder_at(dir, "one"), two = folder_at(dir, "two");
    const std::string a = written(one, "a.ess"), b = written(one, "b.ess");
    const std::string c = written(two, "c.ess");
    fs::create_hard_link(fs::u8path(a), fs::u8path(path_in_folder(two, "again.ess")));
    const test::Symlink link("one", dir.file("link"));
    SaveSet set;
    set.add_folder({one, {}});
    set.add_folder({two, {}});
    set.add_folder({one, {}});
    if (link.made()) set.add_folder({dir.file("link"), {}});
    EXPECT_EQ(set.paths(), (std::vector<std::string>{a, b, c}));
    EXPECT_EQ(set.counts({a, b, c}),
              (std::vector<std::pair<std::size_t, std::size_t>>{{0, 2}, {1, 1}}));
    EXPECT_EQ(set.counts({c}), (std::vector<std::pair<std::size_t, std::size_t>>{{1, 1}}));
    // A folder that cannot be read leaves the set as it was.
    EXPECT_THROW(set.add_folder({dir.file("none"), {}}), IoError);
    EXPECT_EQ(set.folders().size(), link.made() ? 4u : 3u);
}

// Which save under Program Files is told that the game uses its copy: the copy's folder known
// from the search (stands_for) or read from its path, its file's name in any case; not another
// game's folder, nor a name the copy does not hold.
TEST(SaveSetTest, AVirtualStoreCopyIsPairedWithTheSaveItStandsIn) {
    struct Case {
        const char* what;
        const char* real;  // the folder under Program Files, and its save
        const char* real_save;
        const char* copy;  // the VirtualStore folder, and its save
        const char* copy_save;
        const char* stands_for;  // as the search knows it, or empty
        bool paired;
    };
    const Case cases[] = {
        {"by its path", "c/Program Files/Kel/Saves", "Quick.ess",
         "c/users/p/AppData/Local/VirtualStore/Program Files/Kel/Saves", "quick.ESS", "", true},
        {"by the search", "c/Program Files (x86)/Kel/Saves", "a.ess", "store/Kel/Saves", "a.ess",
         "C:\\Program Files (x86)\\Kel\\Saves", true},
        {"another game", "c/Program Files/Other/Saves", "a.ess",
         "c/VirtualStore/Program Files/Kel/Saves", "a.ess", "", false},
        {"another name", "c/Program Files/Kel/Saves", "a.ess",
         "c/VirtualStore/Program Files/Kel/Saves", "b.ess", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string real = folder_at(dir, c.real), copy = folder_at(dir, c.copy);
        const std::string real_save = written(real, c.real_save);
        const std::string copy_save = written(copy, c.copy_save);
        // Either order: the copy may be found before the folder it stands for.
        for (const bool copy_first : {false, true}) {
            SaveSet set;
            if (copy_first) set.add_folder({copy, c.stands_for});
            set.add_folder({real, {}});
            if (!copy_first) set.add_folder({copy, c.stands_for});
            EXPECT_EQ(set.find(real_save)->game_uses, c.paired ? copy_save : "");
            EXPECT_EQ(set.find(copy_save)->game_uses, "");
        }
    }
}

}  // namespace
}  // namespace duduziv
