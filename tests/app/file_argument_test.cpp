// The window program's command line: which argument names the save, and that the path still
// finds the file after the current folder has changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/file_argument.h"
#include "app/window_options.h"
#include "support/temp_dir.h"

#if defined(_WIN32)
#include "runtime/utf16.h"
#endif

namespace duduziv {
namespace {

// The arguments in this platform's own form (UTF-16 on Windows), the program's name first.
std::optional<std::string> file_of(const std::vector<std::string>& args, int index = 1) {
#if defined(_WIN32)
    std::vector<std::wstring> wide;
    for (const std::string& arg : args) wide.push_back(utf8_to_wide(arg));
    std::vector<const wchar_t*> argv;
    for (const std::wstring& arg : wide) argv.push_back(arg.c_str());
#else
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
#endif
    argv.push_back(nullptr);
    return file_argument(int(args.size()), argv.data(), index);
}

// Changes the current folder for the scope.
class InFolder {
  public:
    explicit InFolder(const std::filesystem::path& folder)
        : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(before_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    std::filesystem::path before_;
};

TEST(FileArgumentTest, NoFileWithoutAFirstArgument) {
    EXPECT_EQ(file_of({"duduziv"}), std::nullopt);
    EXPECT_EQ(file_of({"duduziv", ""}), std::nullopt);
    EXPECT_EQ(file_of({}), std::nullopt);
}

// Named from its folder, with a Cyrillic name, among further arguments: the path that comes
// back is the first argument's file, found again from another current folder.
TEST(FileArgumentTest, ARelativeNameStillFindsItsFileFromAnotherFolder) {
    test::TempDir dir;
    const std::string content = "TES3 and the rest";
    dir.write("Сохранение 1.ess", content);
    dir.write("second.ess", "other");
    std::optional<std::string> file;
    {
        InFolder in(dir.path());
        file = file_of({"duduziv", "Сохранение 1.ess", "second.ess"});
    }
    ASSERT_TRUE(file);
    test::TempDir elsewhere;
    InFolder in(elsewhere.path());
    EXPECT_EQ(test::read_file(*file), content) << *file;
    EXPECT_TRUE(file->ends_with("Сохранение 1.ess")) << *file;
}

TEST(FileArgumentTest, AnAbsolutePathIsTakenAsItIs) {
    test::TempDir dir;
    const std::string path = dir.write("Marina.ess", "TES3");
    EXPECT_EQ(file_of({"duduziv", path}), path);
}

// Which window opens, and on what: --saves with a folder, without one, with one that is not
// there or with a save in place of its folder; a folder alone; a file.
TEST(FileArgumentTest, TheSavesWindowOpensForSavesOrAFolderAndTheMainWindowForAFile) {
    test::TempDir dir;
    const std::string folder = dir.path().string();
    const std::string save = dir.write("Marina.ess", "TES3");
    const std::string missing = dir.file("gone");
    struct Case {
        std::vector<std::string> args;
        bool saves;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {{"duduziv", "--saves"}, true, std::nullopt},
        {{"duduziv", "--saves", folder}, true, folder},
        {{"duduziv", "--saves", missing}, true, std::nullopt},
        {{"duduziv", "--saves", save}, true, folder},
        {{"duduziv", folder}, true, folder},
        {{"duduziv", save}, false, save},
        {{"duduziv", missing}, false, missing},
        {{"duduziv"}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const WindowStart start =
            window_start(c.args.size() > 1 ? c.args[1] : "", file_of(c.args), file_of(c.args, 2));
        EXPECT_EQ(start.saves, c.saves);
        EXPECT_EQ(start.path, c.path);
    }
}

}  // namespace
}  // namespace duduziv
