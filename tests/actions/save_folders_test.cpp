// Finding the saves folders in homes, prefixes, Steam libraries and drives built by the test,
// and in a registry fed through the runtime's seam.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "actions/save_folders.h"
#include "runtime/registry.h"
#include "support/save_builder.h"
#include "support/symlink.h"

#if defined(_WIN32)
#include <windows.h>

#include "runtime/system_places.h"
#include "runtime/utf16.h"
#else
#include <unistd.h>
#endif

namespace duduziv {
namespace {

namespace fs = std::filesystem;
using test::make_chained_save;
using test::TempDir;
using test::write_file;

std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// `parts` inside `root`, joined as the program joins them.
std::string at(const std::string& root, std::initializer_list<const char*> parts) {
    fs::path path = fs::u8path(root);
    for (const char* part : parts) path /= fs::u8path(part);
    return utf8(path);
}

// A folder holding one save (or, with `save` false, only files that are no saves).
std::string saves_folder(const std::string& path, bool save = true) {
    fs::create_directories(fs::u8path(path));
    if (save) {
        write_file(at(path, {"quiksave.ess"}), make_chained_save({}).bytes);
    } else {
        // A plugin begins with "TES3" too, with 0 for its file type.
        std::string plugin = make_chained_save({}).bytes;
        plugin[28] = '\0';
        write_file(at(path, {"plugin.ess"}), plugin);
        write_file(at(path, {"notes.txt"}), "TES3");
    }
    return path;
}

// A path as libraryfolders.vdf holds it: its backslashes doubled.
std::string vdf(const std::string& path) {
    std::string out;
    for (char c : path) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

std::vector<std::string> found_paths(const FolderSearch& search) {
    std::vector<std::string> paths;
    for (const FoundFolder& folder : search.folders)
        paths.push_back(utf8(fs::u8path(folder.path).lexically_normal()));
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<std::string> sorted(std::vector<std::string> paths) {
    for (std::string& path : paths) path = utf8(fs::u8path(path).lexically_normal());
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(SaveFoldersTest, FindsTheSavesOfPrefixesSteamLibrariesAndBottlesOnLinux) {
    TempDir dir;
    const std::string home = dir.file("home");
    const std::string prefix = dir.file("prefix");    // WINEPREFIX, outside the home
    const std::string library = dir.file("library");  // a Steam library on another disk
    std::vector<std::string> want = {
        saves_folder(at(prefix, {"drive_c", "Program Files", "Kelvaran", "Saves"})),
        saves_folder(at(home, {".wine", "drive_c", "Program Files (x86)", "Lantern Works",
                               "Kelvaran", "SAVES"})),
        saves_folder(at(home, {".wine", "drive_c", "Kelvaran", "saves"})),
        saves_folder(at(library, {"steamapps", "common", "Kelvaran", "Saves"})),
        saves_folder(at(library, {"steamapps", "compatdata", "999999990", "pfx", "drive_c",
                                  "GOG Games", "Kelvaran", "Saves"})),
        saves_folder(at(home, {".local", "share", "bottles", "bottles", "Kelvaran", "drive_c",
                               "Games", "Kelvaran", "Saves"})),
        saves_folder(
            at(home, {"Games", "kelvaran", "drive_c", "Program Files", "Kelvaran", "Saves"})),
        saves_folder(at(home, {".PlayOnLinux", "wineprefix", "Kelvaran", "drive_c", "Program Files",
                               "Kelvaran", "Saves"})),
    };
    // Never looked into: the Windows folder, the users' folders, a folder deeper than the
    // patterns, one holding no save.
    saves_folder(at(home, {".wine", "drive_c", "windows", "Kelvaran", "Saves"}));
    saves_folder(at(home, {".wine", "drive_c", "users", "player", "Saves"}));
    saves_folder(at(home, {".wine", "drive_c", "Program Files", "a", "b", "c", "Saves"}));
    saves_folder(at(prefix, {"drive_c", "Program Files", "Other", "Saves"}), false);
    // The Steam library named by the Steam folder's libraryfolders.vdf, backslashes doubled as
    // Steam writes them on Windows.
    const std::string steam = at(home, {".local", "share", "Steam"});
    fs::create_directories(fs::u8path(at(steam, {"steamapps"})));
    write_file(at(steam, {"steamapps", "libraryfolders.vdf"}),
               "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + vdf(steam) +
                   "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + vdf(library) +
                   "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"999999990\"\t\t\"123\"\n\t\t}\n\t}\n}\n");

    SearchPlaces places;
    places.home = home;
    places.wine_prefix = prefix;
    const FolderSearch search = find_save_folders(places);
    EXPECT_EQ(found_paths(search), sorted(want));
    EXPECT_FALSE(search.cut_short);
}

#if !defined(_WIN32)
TEST(SaveFoldersTest, LinksAreFollowedButNoFolderIsReadTwice) {
    TempDir dir;
    const std::string home = dir.file("home");
    const std::string saves = saves_folder(
        at(home, {".local", "share", "Steam", "steamapps", "common", "Kelvaran", "Saves"}));
    const std::string program_files = at(home, {".wine", "drive_c", "Program Files"});
    const std::string wine_saves = saves_folder(at(program_files, {"Kelvaran", "Saves"}));
    // ~/.steam/steam leads to the same Steam folder, as Steam makes it; a loop back to Program
    // Files; WINEPREFIX names ~/.wine again; a link to a save folder beside the real one.
    fs::create_directories(fs::u8path(at(home, {".steam"})));
    fs::create_directory_symlink("../.local/share/Steam",
                                 fs::u8path(at(home, {".steam", "steam"})));
    fs::create_directory_symlink("..", fs::u8path(at(program_files, {"Kelvaran", "loop"})));
    fs::create_directory_symlink("Kelvaran", fs::u8path(at(program_files, {"Kelvaran2"})));

    SearchPlaces places;
    places.home = home;
    places.wine_prefix = at(home, {".wine"});
    const FolderSearch search = find_save_folders(places);
    // Each once, by whichever way it was reached first.
    std::vector<std::string> real;
    for (const FoundFolder& folder : search.folders)
        real.push_back(utf8(fs::canonical(fs::u8path(folder.path))));
    EXPECT_EQ(sorted(real), sorted({utf8(fs::canonical(fs::u8path(saves))),
                                    utf8(fs::canonical(fs::u8path(wine_saves)))}));
}

TEST(SaveFoldersTest, AnUnreadableFolderIsPassedOverSilently) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder; the command-line test runs as nobody";
    TempDir dir;
    const std::string home = dir.file("home");
    const std::string open =
        saves_folder(at(home, {".wine", "drive_c", "Program Files", "A", "Saves"}));
    const std::string locked = at(home, {".wine", "drive_c", "Program Files", "B"});
    saves_folder(at(locked, {"Saves"}));
    fs::permissions(fs::u8path(locked), fs::perms::none);
    SearchPlaces places;
    places.home = home;
    const FolderSearch search = find_save_folders(places);
    fs::permissions(fs::u8path(locked), fs::perms::owner_all);
    EXPECT_EQ(found_paths(search), sorted({open}));
}
#endif

#if !defined(_WIN32)
// Each place where a Linux player's Windows games live, alone in a home: the saves folder at
// that place is found, and only it. A Saves folder whose files only look like saves (a file
// named Chess with a save's bytes, a folder named x.ess) is no saves folder.
TEST(SaveFoldersTest, FindsTheSavesOfEachPlaceOnLinuxAlone) {
    struct Case {
        const char* what;
        std::vector<const char*> saves;  // the Saves folder, from the home
        bool found;
        // Made before the search: a link at `link` (from the home) leading to `to`.
        const char* link = nullptr;
        const char* to = nullptr;
    };
    const Case cases[] = {
        {"~/.steam/steam, a link to Debian's Steam folder",
         {".steam", "debian-installation", "steamapps", "common", "Kelvaran", "Saves"},
         true,
         ".steam/steam",
         "debian-installation"},
        {"Flatpak Steam",
         {".var", "app", "com.valvesoftware.Steam", ".local", "share", "Steam", "steamapps",
          "common", "Kelvaran", "Saves"},
         true},
        {"Flatpak Steam's Proton prefix",
         {".var", "app", "com.valvesoftware.Steam", ".local", "share", "Steam", "steamapps",
          "compatdata", "999999990", "pfx", "drive_c", "Program Files (x86)", "Kelvaran", "Saves"},
         true},
        {"a prefix of Lutris' own",
         {".local", "share", "lutris", "kelvaran", "drive_c", "Games", "Kelvaran", "Saves"},
         true},
        {"a prefix of winetricks",
         {".local", "share", "wineprefixes", "kelvaran", "drive_c", "Program Files", "Kelvaran",
          "Saves"},
         true},
        {"a GOG install of Lutris",
         {"Games", "gog", "kelvaran", "drive_c", "GOG Games", "Kelvaran", "Saves"},
         true},
        {"a Bottles bottle",
         {".local", "share", "bottles", "bottles", "Kelvaran", "drive_c", "Program Files",
          "Kelvaran", "Saves"},
         true},
        {"a file named Chess, with a save's bytes",
         {".wine", "drive_c", "Program Files", "Kelvaran", "Saves", "Chess"},
         false},
        {"a folder named x.ess",
         {".wine", "drive_c", "Program Files", "Kelvaran", "Saves", "x.ess", "a"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string home = dir.file("home");
        std::string folder = home;
        for (const char* part : c.saves) folder = at(folder, {part});
        if (c.found) {
            saves_folder(folder);
        } else {
            // The last part is the file that looks like a save, with a save's bytes.
            fs::create_directories(fs::u8path(folder).parent_path());
            write_file(folder, make_chained_save({}).bytes);
        }
        if (c.link) {
            const fs::path link = fs::u8path(home) / c.link;
            fs::create_directories(link.parent_path());
            fs::create_directory_symlink(c.to, link);
        }
        SearchPlaces places;
        places.home = home;
        const FolderSearch search = find_save_folders(places);
        if (c.found) {
            EXPECT_EQ(search.folders.size(), 1u);
            for (const FoundFolder& found : search.folders)
                EXPECT_EQ(utf8(fs::canonical(fs::u8path(found.path))),
                          utf8(fs::canonical(fs::u8path(folder))));
        } else {
            EXPECT_EQ(found_paths(search), std::vector<std::string>{});
        }
    }
}
#endif

TEST(SaveFoldersTest, StopsAfterThreeThousandFolders) {
    TempDir dir;
    const std::string home = dir.file("home");
    // 3 100 games in one Steam library, each read for its Saves folder.
    const std::string common = at(home, {".local", "share", "Steam", "steamapps", "common"});
    for (int i = 0; i < 3100; ++i)
        fs::create_directories(fs::u8path(at(common, {("game" + std::to_string(i)).c_str()})));
    SearchPlaces places;
    places.home = home;
    const FolderSearch search = find_save_folders(places);
    EXPECT_TRUE(search.cut_short);
    EXPECT_EQ(search.visited, kMostFoldersVisited);
}

// A registry held in memory: keys of each root, with their text values.
class MemoryRegistry final : public Registry {
  public:
    std::map<std::string, std::map<std::string, std::string>> keys[2];

    std::vector<std::string> subkeys(RegistryRoot root, const std::string& key) override {
        std::vector<std::string> names;
        const std::string prefix = key + "\\";
        for (const auto& [path, values] : keys[static_cast<int>(root)]) {
            if (path.rfind(prefix, 0) != 0) continue;
            std::string rest = path.substr(prefix.size());
            rest = rest.substr(0, rest.find('\\'));
            if (names.empty() || names.back() != rest) names.push_back(rest);
        }
        return names;
    }
    std::optional<std::string> text_value(RegistryRoot root, const std::string& key,
                                          const std::string& name) override {
        const auto& all = keys[static_cast<int>(root)];
        const auto found = all.find(key);
        if (found == all.end() || !found->second.count(name)) return std::nullopt;
        return found->second.at(name);
    }
};

// The file manager is shown a save where it really lies: on Windows a save under Program
// Files that Windows keeps in this user's VirtualStore lies there, and every other where it is
// named.
TEST(SaveFoldersTest, ASaveThatWindowsKeepsInTheVirtualStoreLiesThere) {
    TempDir dir;
    SearchPlaces places;
    places.windows = true;
    places.system_drive = at(dir.file("C"), {""});
    places.local_app_data = dir.file("AppData");
    const std::string saves =
        saves_folder(at(dir.file("C"), {"Program Files (x86)", "Kelvaran", "Saves"}));
    const std::string kept = saves_folder(
        at(places.local_app_data, {"VirtualStore", "Program Files (x86)", "Kelvaran", "Saves"}));
    write_file(at(saves, {"only here.ess"}), "");
    const std::string elsewhere = saves_folder(at(dir.file("D"), {"Kelvaran", "Saves"}));
    struct Case {
        bool windows;
        std::string path, lies;
    };
    const Case cases[] = {
        {true, at(saves, {"quiksave.ess"}), at(kept, {"quiksave.ess"})},
        {true, at(saves, {"only here.ess"}), at(saves, {"only here.ess"})},
        {true, at(elsewhere, {"quiksave.ess"}), at(elsewhere, {"quiksave.ess"})},
        {false, at(saves, {"quiksave.ess"}), at(saves, {"quiksave.ess"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        places.windows = c.windows;
        EXPECT_EQ(where_file_lies(c.path, places), c.lies);
    }
}

TEST(SaveFoldersTest, FindsTheSavesOfDrivesVirtualStoreAndTheRegistryOnWindows) {
    TempDir dir;
    const std::string drive = dir.file("C");
    const std::string other = dir.file("D");
    const std::string app_data = dir.file("AppData");
    const std::string program_files =
        saves_folder(at(drive, {"Program Files", "Kelvaran", "Saves"}));
    const std::string store =
        saves_folder(at(app_data, {"VirtualStore", "Program Files", "Kelvaran", "Saves"}));
    const std::string at_root = saves_folder(at(other, {"Kelvaran", "Saves"}));
    const std::string installed = saves_folder(at(dir.file("Elsewhere"), {"Kelvaran", "Saves"}));
    const std::string gog = saves_folder(at(dir.file("GOG"), {"Kelvaran", "Saves"}));
    const std::string steam = dir.file("Steam");
    const std::string steam_saves =
        saves_folder(at(steam, {"steamapps", "common", "Kelvaran", "Saves"}));
    saves_folder(at(drive, {"Windows", "Kelvaran", "Saves"}));
    saves_folder(at(drive, {"Users", "player", "Saves"}));
    // A folder named in Classes is no install.
    saves_folder(at(dir.file("Classes"), {"x", "Saves"}));

    MemoryRegistry registry;
    auto& machine = registry.keys[static_cast<int>(RegistryRoot::Local_Machine)];
    machine["SOFTWARE\\Lantern Works\\Kelvaran"]["Installed Path"] =
        at(dir.file("Elsewhere"), {"Kelvaran"});
    machine["SOFTWARE\\Classes\\Kelvaran"]["Installed Path"] = at(dir.file("Classes"), {"x"});
    machine["SOFTWARE\\WOW6432Node\\GOG.com\\Games\\1999999990"]["path"] =
        at(dir.file("GOG"), {"Kelvaran"});
    registry
        .keys[static_cast<int>(RegistryRoot::Current_User)]["Software\\Valve\\Steam"]["SteamPath"] =
        steam;
    const ScopedRegistry scoped(registry);

    SearchPlaces places;
    places.windows = true;
    places.drives = {drive, other};
    places.local_app_data = app_data;
    places.system_drive = drive;
    const FolderSearch search = find_save_folders(places);
    EXPECT_EQ(found_paths(search),
              sorted({program_files, store, at_root, installed, gog, steam_saves}));
    // The copy comes right after the folder it stands for, and names it.
    ASSERT_GE(search.folders.size(), 2u);
    EXPECT_EQ(fs::u8path(search.folders[0].path), fs::u8path(program_files));
    EXPECT_EQ(fs::u8path(search.folders[1].path), fs::u8path(store));
    EXPECT_EQ(fs::u8path(search.folders[1].stands_for), fs::u8path(program_files));
}

TEST(SaveFoldersTest, SteamLibraryFoldersAreReadFromBothFormats) {
    EXPECT_EQ(
        steam_library_paths("\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\"1\"\n"
                            "\t\"0\"\n\t{\n\t\t\"path\"\t\t\"D:\\\\SteamLibrary\"\n\t}\n"
                            "\t\"1\"\n\t{\n\t\t\"PATH\"\t\"/mnt/games/Steam \\\"2\\\"\"\n\t}\n}\n"),
        (std::vector<std::string>{"D:\\SteamLibrary", "/mnt/games/Steam \"2\""}));
    EXPECT_TRUE(steam_library_paths("\"path\"").empty());
}

TEST(SaveFoldersTest, TheSavesHeaderIsTheInstalledFileTypes) {
    TempDir dir;
    std::string save = make_chained_save({}).bytes;
    struct Case {
        const char* what;
        std::string bytes;
        bool header;
    };
    std::string master = save, odd_high = save, no_hedr = save;
    master[28] = '\x01';
    odd_high[31] = '\x02';  // 20 00 00 02, as one real save holds
    no_hedr[16] = 'X';
    const Case cases[] = {{"a save", save, true},
                          {"a master", master, false},
                          {"a high byte set", odd_high, true},
                          {"no HEDR", no_hedr, false},
                          {"cut before the type", save.substr(0, 30), false},
                          {"another game's", "TES4SAVEGAME" + std::string(40, '\0'), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(has_save_header(dir.write("f.ess", c.bytes)), c.header);
    }
    EXPECT_FALSE(has_save_header(dir.file("missing.ess")));
}

#if defined(_WIN32)
// A value written into the real registry (here Wine's, in the tests' own prefix), its key
// removed again afterwards.
class RealKey {
  public:
    RealKey(HKEY root, const std::wstring& path, const std::wstring& name, const std::string& value)
        : root_(root), path_(path) {
        HKEY key = nullptr;
        EXPECT_EQ(
            RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        const std::wstring wide = utf8_to_wide(value);
        EXPECT_EQ(RegSetValueExW(key, name.c_str(), 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(wide.c_str()),
                                 static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // The key, and its parent when that holds nothing else now (a parent the test made).
    ~RealKey() {
        RegDeleteKeyW(root_, path_.c_str());
        RegDeleteKeyW(root_, path_.substr(0, path_.rfind(L'\\')).c_str());
    }
    RealKey(const RealKey&) = delete;
    RealKey& operator=(const RealKey&) = delete;

  private:
    HKEY root_;
    std::wstring path_;
};

// The system's own registry, written by the test: an install's "Installed Path" two levels
// under HKLM\SOFTWARE and Steam's SteamPath of this user; and the drives of this prefix, of
// which Wine's mapping of the host's root is none.
TEST(SaveFoldersTest, ReadsTheInstallsAndSteamFromTheRealRegistry) {
    TempDir dir;
    const std::string installed = saves_folder(at(dir.file("Kelvaran"), {"Saves"}));
    const std::string steam = dir.file("Steam");
    const std::string steam_saves =
        saves_folder(at(steam, {"steamapps", "common", "Kelvaran", "Saves"}));
    const RealKey install(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Duduziv Test Vendor\\Kelvaran",
                          L"Installed Path", dir.file("Kelvaran"));
    std::optional<std::string> old_steam = system_registry().text_value(
        RegistryRoot::Current_User, "Software\\Valve\\Steam", "SteamPath");
    ASSERT_FALSE(old_steam) << "this prefix has a Steam of its own";
    const RealKey steam_key(HKEY_CURRENT_USER, L"Software\\Valve\\Steam", L"SteamPath", steam);

    const std::vector<std::string> drives = fixed_drive_roots();
    EXPECT_FALSE(drives.empty());
    for (const std::string& drive : drives) EXPECT_NE(drive, "Z:\\");

    SearchPlaces places = search_places();
    EXPECT_TRUE(places.windows);
    const FolderSearch search = find_save_folders(places);
    const std::vector<std::string> found = found_paths(search);
    for (const std::string& want : {installed, steam_saves})
        EXPECT_NE(std::find(found.begin(), found.end(), sorted({want}).front()), found.end())
            << want;
}
#endif

}  // namespace
}  // namespace duduziv
