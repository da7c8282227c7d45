// The program's settings: a group's file lines and back, and the user's own store of this
// system (the configuration folder's file, the registry under Wine) written and read again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "runtime/settings.h"
#include "support/temp_dir.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace duduziv {
namespace {

using test::TempDir;

TEST(SettingsTest, AGroupsLinesReadBackAsTheyWere) {
    const SettingsGroup values = {
        {"folder", "C:\\Игры\\Saves\\"},
        {"odd", "a=b\nc\\n\r"},
        {"empty", ""},
    };
    const std::string text = settings_file_text(values);
    EXPECT_EQ(text, "empty=\nfolder=C:\\\\Игры\\\\Saves\\\\\nodd=a=b\\nc\\\\n\\r\n");
    EXPECT_EQ(settings_from_file_text(text), values);
    // Lines of no such form are passed over; the last of a name counts.
    EXPECT_EQ(settings_from_file_text("no equals\n=nameless\norder=a\norder=b\ncut=x\\"),
              (SettingsGroup{{"order", "b"}, {"cut", "x\\"}}));
}

#if !defined(_WIN32)
// In $XDG_CONFIG_HOME/duduziv when that is a full path, else in ~/.config/duduziv; a folder
// that cannot be made keeps nothing and leaves nothing behind.
TEST(SettingsTest, TheUsersFileIsWrittenWholeAndReadBack) {
    TempDir dir;
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const std::string config = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    setenv("HOME", dir.path().c_str(), 1);
    const std::filesystem::path xdg = dir.path() / "xdg";
    struct Case {
        std::string config;  // XDG_CONFIG_HOME
        std::filesystem::path file;
    };
    const Case cases[] = {
        {"", dir.path() / ".config/duduziv/saves-window.conf"},
        {"relative/config", dir.path() / ".config/duduziv/saves-window.conf"},
        {xdg.string(), xdg / "duduziv/saves-window.conf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        setenv("XDG_CONFIG_HOME", c.config.c_str(), 1);
        ASSERT_TRUE(system_settings().write("saves-window", {{"order", "name,days"}}));
        EXPECT_EQ(test::read_file(c.file.string()), "order=name,days\n");
        EXPECT_EQ(system_settings().read("saves-window"), (SettingsGroup{{"order", "name,days"}}));
    }
    setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    ASSERT_TRUE(system_settings().write("saves-window", {{"a", "1"}, {"b", "2"}}));
    ASSERT_TRUE(system_settings().write("saves-window", {{"b", "3"}}));  // replaced whole
    EXPECT_EQ(system_settings().read("saves-window"), (SettingsGroup{{"b", "3"}}));
    EXPECT_EQ(test::names_in(xdg / "duduziv"), (std::vector<std::string>{"saves-window.conf"}));
    EXPECT_EQ(system_settings().read("never-written"), SettingsGroup{});

    test::write_file((dir.path() / "a file").string(), "");
    setenv("XDG_CONFIG_HOME", (dir.path() / "a file").c_str(), 1);
    EXPECT_FALSE(system_settings().write("saves-window", {{"b", "3"}}));
    setenv("HOME", home.c_str(), 1);
    if (config.empty())
        unsetenv("XDG_CONFIG_HOME");
    else
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
}
#else
// Under HKCU\Software\Duduziv, one value a name; a group of the test's own, taken away after.
TEST(SettingsTest, TheUsersRegistryKeyIsWrittenAndReadBack) {
    const std::string group = "test-" + std::to_string(GetCurrentProcessId());
    const SettingsGroup values = {{"folder", "C:\\Игры\\Saves"}, {"order", "latest,time-"}};
    ASSERT_TRUE(system_settings().write(group, values));
    EXPECT_EQ(system_settings().read(group), values);
    ASSERT_TRUE(system_settings().write(group, {{"order", "name,days"}}));
    EXPECT_EQ(system_settings().read(group).at("order"), "name,days");
    EXPECT_EQ(system_settings().read("never-written"), SettingsGroup{});
    RegDeleteTreeW(HKEY_CURRENT_USER,
                   (L"Software\\Duduziv\\test-" + std::to_wstring(GetCurrentProcessId())).c_str());
}
#endif

}  // namespace
}  // namespace duduziv
