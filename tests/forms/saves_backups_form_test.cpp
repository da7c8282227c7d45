// The backups dialog of the saves window on the scripted backend, worked with the keys: a
// save's backups listed newest first with what they hold, the older one put back, the others
// moved into a trash of the test's own or, where no trash takes them, left and named; the
// save's row counting them afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/saves.h"
#include "forms/saves_backups.h"
#include "forms/saves_backups_words.h"
#include "forms/saves_message.h"
#include "runtime/folder.h"
#include "support/fake_processes.h"
#include "support/save_builder.h"
#include "support/stored_names.h"
#include "support/symlink.h"
#include "support/temp_dir.h"
#include "toolkit/application.h"
#include "toolkit/headless/headless_backend.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace duduziv {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::read_file;
using test::TempDir;

// A home of the process's own, whose trash takes what the tests move: set before the trash is
// first used, since the system reads where it lies only once.
class OwnTrash : public ::testing::Environment {
  public:
    void SetUp() override {
        home_ = std::make_unique<TempDir>();
        data_ = home_->path() / "data";
#if defined(_WIN32)
        // Wine keeps its Recycle Bin in the host's trash, where that is there already.
        const std::string data = test::host_path_of(home_->file("data"));
        SetEnvironmentVariableA("XDG_DATA_HOME", data.c_str());
        _putenv_s("XDG_DATA_HOME", data.c_str());
#else
        setenv("HOME", home_->path().c_str(), 1);
        setenv("XDG_DATA_HOME", data_.c_str(), 1);
#endif
    }
    void TearDown() override {
        home_.reset();
    }

    // An empty trash.
    static void empty() {
        fs::remove_all(data_ / "Trash");
        fs::create_directories(data_ / "Trash" / "files");
        fs::create_directories(data_ / "Trash" / "info");
    }
    // A trash that cannot take anything: a plain file stands where its folders would.
    static void break_it() {
        fs::remove_all(data_ / "Trash");
        fs::create_directories(data_);
        test::write_file((data_ / "Trash").string(), "");
    }
    static fs::path trashed(const std::string& name) {
        return data_ / "Trash" / "files" / name;
    }

  private:
    std::unique_ptr<TempDir> home_;
    static inline fs::path data_;
};
const auto* const kOwnTrash = ::testing::AddGlobalTestEnvironment(new OwnTrash);

// A save of the character; with a picture of one grey, whole, when `picture` is set.
Bytes save_of(const std::string& name, float days, bool picture = false) {
    test::ChainedLayout layout;
    layout.name = name;
    layout.days_passed = days;
    if (picture) layout.screenshot = Bytes(kPictureBytes, '\x40');
    return make_chained_save(layout).bytes;
}

class SavesBackupsFormTest : public ::testing::Test {
  public:
    void SetUp() override {
        OwnTrash::empty();
        Application.Initialize(backend);
        backend.on_modal_form = [this](TForm& form) { work(form); };
        begin();
    }
    // A grown save and its two backups in the game's Saves folder, the older one whole, the
    // newer cut short; the saves window open on them.
    void begin() {
        fs::create_directories(dir->path() / "Game" / "Saves");
        save = write("k.ess", save_of("Kendo the Bold", 12), 60);
        older = write("k.ess.bak", save_of("Kendo", 10, true), 7200);
        newer = write("k.ess.1.bak", save_of("Kendo", 11).substr(0, 300), 3600);
        window = &Application.CreateForm<TSavesForm>();
        window->open_folder(folder());
        Application.ShowMainForm();
    }
    // The same again in a new folder, for the next case.
    void again() {
        Application.Shutdown();
        OwnTrash::empty();
        dir = std::make_unique<TempDir>();
        Application.Initialize(backend);
        dialog_shown = false;
        questions.clear();
        summaries.clear();
        details.clear();
        begin();
    }
    std::string folder() const { return (dir->path() / "Game" / "Saves").string(); }
    void TearDown() override { Application.Shutdown(); }

    std::string write(const std::string& file, const Bytes& bytes, int age) {
        const std::string path = dir->write("Game/Saves/" + file, bytes);
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(age));
        return path;
    }
    static void press(TForm& on, TKey key, TShiftState shift = {}) {
        on.NativeInput(TEvent::key_press(key, shift));
    }
    static void alt(TForm& on, const char* letter) {
        on.NativeInput(TEvent::key_press(TKey::Char, {.alt = true}, letter));
    }
    // Chooses the save in the saves list, as the user does, and opens its backups with Alt+К;
    // `in_dialog` works the dialog, which is then closed with Escape.
    void open_backups(const std::function<void(TSavesBackupsForm&)>& drive) {
        in_dialog = drive;
        headless_tab(*window);
        press(*window, TKey::Down);
        ASSERT_TRUE(window->Button_Copies.Enabled.get()) << window->Button_Copies.Hint.get();
        alt(*window, "к");
        ASSERT_TRUE(dialog_shown);
    }
    // The dialog's rows as it draws them.
    static std::vector<TListRow> rows_of(const TListBox& list) {
        std::vector<TListRow> rows(std::size_t(list.RowCount()));
        for (int i = 0; i < list.RowCount(); ++i) list.OnGetRow(i, rows[std::size_t(i)]);
        return rows;
    }
    std::string save_row_line() const {
        TListRow row;
        window->List_Saves.OnGetRow(window->List_Saves.ItemIndex(), row);
        return row.Lines[2];
    }

    void work(TForm& shown) {
        if (auto* backups = dynamic_cast<TSavesBackupsForm*>(&shown)) {
            dialog_shown = true;
            if (in_dialog) in_dialog(*backups);
            press(*backups, TKey::Escape);
        } else if (auto* game = dynamic_cast<TSavesGameForm*>(&shown)) {
            games.push_back(text_of(*game));
            press(*game, TKey::Escape);
        } else if (auto* question = dynamic_cast<TSavesQuestionForm*>(&shown)) {
            questions.push_back(text_of(*question));
            press(*question, answer_yes ? TKey::Enter : TKey::Escape);
        } else if (auto* detailed = dynamic_cast<TSavesDetailedSummaryForm*>(&shown)) {
            summaries.push_back(text_of(*detailed));
            details = detailed->Details;
            press(*detailed, TKey::Enter);
        } else if (auto* summary = dynamic_cast<TSavesSummaryForm*>(&shown)) {
            summaries.push_back(text_of(*summary));
            press(*summary, TKey::Enter);
        }
    }
    static std::string text_of(TSavesTextForm& box) {
        std::string text;
        for (const TListRow& row : rows_of(box.List_Lines))
            text += (text.empty() ? "" : "\n") + row.Lines[0];
        return text;
    }

    test::FakeProcesses processes;
    ScopedProcesses processes_in_place{processes};
    HeadlessBackend backend;
    std::unique_ptr<TempDir> dir = std::make_unique<TempDir>();
    TSavesForm* window = nullptr;
    std::string save, older, newer;
    std::function<void(TSavesBackupsForm&)> in_dialog;
    bool dialog_shown = false, answer_yes = true;
    std::vector<std::string> questions, summaries, games;
    std::string details;
};

TEST(SavesBackupsWordsTest, ASizeKeepsItsThousandsApartAndTakesItsForm) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0 байт"},
        {1, "1 байт"},
        {3, "3 байта"},
        {300, "300 байт"},
        {1000, "1 000 байт"},
        {21022, "21 022 байта"},
        {2097152, "2 097 152 байта"},
        {123456789, "123 456 789 байт"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(byte_count(bytes), text);
}

// Newest first: the cut-short copy says why it holds no character, the whole one names its
// character, days, time and size beside its picture; the newest is chosen, so that Вернуть
// and В корзину act on it; several chosen, only the trash is offered, and says why not.
TEST_F(SavesBackupsFormTest, ListsTheBackupsNewestFirstWithWhatTheyHold) {
    open_backups([&](TSavesBackupsForm& dialog) {
        EXPECT_EQ(headless_focus(dialog), &dialog.List_Backups);
        EXPECT_EQ(dialog.Label_Save.Caption(), "Копии сохранения «k.ess»:");
        const std::vector<TListRow> rows = rows_of(dialog.List_Backups);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].Lines[0], "заголовок сохранения повреждён или обрезан");
        EXPECT_TRUE(rows[0].Lines[1].ends_with(" · 300 байт")) << rows[0].Lines[1];
        EXPECT_EQ(rows[0].Lines[2], "k.ess.1.bak");
        EXPECT_EQ(rows[0].Picture, nullptr);
        EXPECT_EQ(rows[1].Lines[0], "Kendo");
        const std::vector<ListedBackup>& listed = dialog.Backups().backups;
        EXPECT_GT(listed[0].modified_ns, listed[1].modified_ns);
        EXPECT_EQ(rows[1].Lines[1], "дней в игре: 10 · " + local_date_time(listed[1].modified_ns) +
                                        " · " + byte_count(std::int64_t(read_file(older).size())));
        EXPECT_EQ(rows[1].Lines[2], "k.ess.bak");
        ASSERT_NE(rows[1].Picture, nullptr);
        EXPECT_EQ(rows[1].Picture->width, dialog.List_Backups.PictureSize.width);
        EXPECT_EQ(rows[1].Picture->pixel(5, 5)[0], 0x40);
        EXPECT_EQ(dialog.List_Backups.SelectedRows(), std::vector<int>{0});
        EXPECT_TRUE(dialog.Button_Restore.Enabled.get());
        EXPECT_TRUE(dialog.Button_Trash.Enabled.get());
        dialog.NativeInput(TEvent::key_press(TKey::Char, {.ctrl = true}, "a"));
        EXPECT_FALSE(dialog.Button_Restore.Enabled.get());
        EXPECT_EQ(dialog.Button_Restore.Hint.get(), "Выберите в списке одну копию.");
        EXPECT_TRUE(dialog.Button_Trash.Enabled.get());
    });
    EXPECT_TRUE(summaries.empty());
}

// The older backup put back through its question: the save holds it, the file it replaced is
// kept as the next backup, the dialog lists that one too, and the saves window, read again,
// shows the save under the character it holds now, chosen, with its three backups. No to the
// question, or Escape on the game's warning, puts nothing back.
TEST_F(SavesBackupsFormTest, TheOlderOneIsPutBackAndTheReplacedSaveKeptAsTheNextBackup) {
    const Bytes grown = read_file(save), kept = read_file(older);
    const std::string program =
        path_in_folder(*full_path((dir->path() / "Game").string()), "kel.exe");
    open_backups([&](TSavesBackupsForm& dialog) {
        press(dialog, TKey::Down);
        ASSERT_EQ(dialog.List_Backups.SelectedRows(), std::vector<int>{1});
        answer_yes = false;
        alt(dialog, "в");
        answer_yes = true;
        processes.processes = {{4321, program}};
        alt(dialog, "в");
        EXPECT_EQ(games.size(), 1u);
        EXPECT_EQ(read_file(save), grown);
        EXPECT_FALSE(fs::exists(dir->path() / "Game" / "Saves" / "k.ess.2.bak"));
        EXPECT_TRUE(summaries.empty());
        processes.processes.clear();
        alt(dialog, "в");
        ASSERT_EQ(questions.size(), 3u);
        EXPECT_NE(questions.back().find("«k.ess» из копии «k.ess.bak»"), std::string::npos)
            << questions.back();
        EXPECT_NE(questions.back().find("«Kendo the Bold», в копии — «Kendo»"), std::string::npos)
            << questions.back();
        EXPECT_EQ(summaries, std::vector<std::string>{
                                 "k.ess: возвращено из копии «k.ess.bak»; прежний файл сохранён "
                                 "как «k.ess.2.bak»."});
        EXPECT_EQ(dialog.List_Backups.RowCount(), 3);
    });
    EXPECT_EQ(read_file(save), kept);
    EXPECT_EQ(read_file(older), kept);
    EXPECT_EQ(read_file(dir->file("Game/Saves/k.ess.2.bak")), grown);
    EXPECT_EQ(test::stored_name_in(save), "Kendo");
    TListRow row;
    window->List_Characters.OnGetRow(window->List_Characters.ItemIndex(), row);
    EXPECT_EQ(row.Lines[0], "Kendo");
    EXPECT_NE(save_row_line().find("3 копии"), std::string::npos) << save_row_line();
    EXPECT_TRUE(window->Button_Copies.Enabled.get());
}

// The backups chosen go into the trash after a question that names each, whole and with what
// puts them back; the dialog and the save's row count the ones left. No to the question moves
// nothing.
TEST_F(SavesBackupsFormTest, TheChosenBackupsGoIntoTheTrashAfterTheQuestion) {
    struct Case {
        const char* what;
        bool all;  // Ctrl+A and Delete; else the newest alone, with Alt+К
        bool yes;
        std::vector<std::string> going;
        const char* question_head;
        const char* row_holds;  // the save's row afterwards; null: no backup named
    };
    const Case cases[] = {
        {"the newest",
         false,
         true,
         {"k.ess.1.bak"},
         "Переместить в корзину копию сохранения «k.ess»?",
         "1 копия"},
        {"all",
         true,
         true,
         {"k.ess.1.bak", "k.ess.bak"},
         "Переместить в корзину 2 копии сохранения «k.ess»?",
         nullptr},
        {"declined",
         true,
         false,
         {},
         "Переместить в корзину 2 копии сохранения «k.ess»?",
         "2 копии"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        again();
        const Bytes before = read_file(save);
        std::map<std::string, Bytes> going;
        for (const std::string& name : c.going)
            going[name] = read_file(dir->file("Game/Saves/" + name));
        answer_yes = c.yes;
        open_backups([&](TSavesBackupsForm& dialog) {
            if (c.all) {
                dialog.NativeInput(TEvent::key_press(TKey::Char, {.ctrl = true}, "a"));
                press(dialog, TKey::Delete);
            } else {
                alt(dialog, "к");
            }
            ASSERT_EQ(questions.size(), 1u);
            EXPECT_TRUE(questions[0].starts_with(c.question_head)) << questions[0];
            EXPECT_TRUE(questions[0].ends_with("из корзины их можно вернуть на место."))
                << questions[0];
            EXPECT_EQ(dialog.List_Backups.RowCount(), int(2 - going.size()));
            if (going.empty()) {
                EXPECT_TRUE(summaries.empty());
            } else {
                EXPECT_EQ(summaries,
                          std::vector<std::string>{
                              "Перемещено в корзину копий: " + std::to_string(going.size()) +
                              " из " + std::to_string(going.size()) + "."});
            }
            if (dialog.List_Backups.RowCount() == 0) {
                EXPECT_FALSE(dialog.Button_Trash.Enabled.get());
                EXPECT_FALSE(dialog.Button_Restore.Enabled.get());
                EXPECT_EQ(dialog.Button_Trash.Hint.get(),
                          "У этого сохранения больше нет резервных копий.");
            }
        });
        for (const auto& [name, bytes] : going) {
            EXPECT_NE(questions[0].find("«" + name + "»"), std::string::npos) << questions[0];
            EXPECT_FALSE(fs::exists(dir->path() / "Game" / "Saves" / name)) << name;
            ASSERT_TRUE(fs::exists(OwnTrash::trashed(name))) << name;
            EXPECT_EQ(read_file(OwnTrash::trashed(name).string()), bytes) << name;
        }
        EXPECT_EQ(fs::exists(older), !going.contains("k.ess.bak"));
        EXPECT_EQ(fs::exists(newer), !going.contains("k.ess.1.bak"));
        EXPECT_EQ(read_file(save), before);
        if (c.row_holds) {
            EXPECT_NE(save_row_line().find(c.row_holds), std::string::npos) << save_row_line();
            EXPECT_TRUE(window->Button_Copies.Enabled.get());
        } else {
            EXPECT_EQ(save_row_line().find("копи"), std::string::npos) << save_row_line();
            EXPECT_FALSE(window->Button_Copies.Enabled.get());
            EXPECT_EQ(window->Button_Copies.Hint.get(), "У этого сохранения нет резервной копии.");
        }
    }
}

// A trash that cannot be made (a plain file stands where its folder would): the backups stay
// where they are, whole, and the summary names each with why, the system's codes behind
// Подробнее….
TEST_F(SavesBackupsFormTest, ATrashThatCannotBeWrittenLeavesTheBackupsAndSaysSo) {
    OwnTrash::break_it();
    const Bytes whole = read_file(older);
    open_backups([&](TSavesBackupsForm& dialog) {
        dialog.NativeInput(TEvent::key_press(TKey::Char, {.ctrl = true}, "a"));
        press(dialog, TKey::Delete);
        EXPECT_EQ(dialog.List_Backups.RowCount(), 2);
    });
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_TRUE(summaries[0].starts_with("Перемещено в корзину копий: 0 из 2.\n")) << summaries[0];
    for (const char* name :
         {"«k.ess.1.bak» осталась на месте: ", "«k.ess.bak» осталась на месте: "})
        EXPECT_NE(summaries[0].find(name), std::string::npos) << summaries[0];
    EXPECT_NE(details.find("k.ess.bak: "), std::string::npos) << details;
    EXPECT_EQ(read_file(older), whole);
    EXPECT_TRUE(fs::exists(newer));
    EXPECT_NE(save_row_line().find("2 копии"), std::string::npos) << save_row_line();
}

}  // namespace
}  // namespace duduziv
