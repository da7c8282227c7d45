// The saves window on the scripted backend, worked as a user works it: the lists it opens
// with, the keys that rename a character in all its saves (a longer name too), the chosen
// saves alone, a stop and a close between files, and a row's picture.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/main.h"
#include "forms/saves.h"
#include "forms/saves_message.h"
#include "forms/saves_name.h"
#include "forms/saves_words.h"
#include "savefile/locate_name.h"
#include "runtime/folder.h"
#include "support/fake_processes.h"
#include "support/save_builder.h"
#include "support/stored_names.h"
#include "support/temp_dir.h"
#include "toolkit/application.h"
#include "toolkit/headless/headless_backend.h"
#include "toolkit/picture_scaling.h"

namespace duduziv {
namespace {

using test::Bytes;
using test::ChainedLayout;
using test::make_chained_save;
using test::read_file;
using test::TempDir;

const std::string kRegion = "\xD0\xE0\xE9\xEE\xED";  // Район, in Windows-1251

Bytes save_of(const std::string& name, const std::string& save_name = "Quicksave",
              const std::string& place = "Balmora") {
    ChainedLayout layout;
    layout.name = name;
    layout.save_name = save_name;
    layout.place = place;
    return make_chained_save(layout).bytes;
}

class SavesFormTest : public ::testing::Test {
  public:
    void SetUp() override {
        Application.Initialize(backend);
        backend.on_modal_form = [this](TForm& form) { work(form); };
    }
    void TearDown() override { Application.Shutdown(); }

    // A save written with its file's time `age` seconds in the past.
    std::string write(const std::string& file, const Bytes& bytes, int age) {
        const std::string path = dir->write(file, bytes);
        std::filesystem::last_write_time(
            path, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(age));
        return path;
    }
    // Two saves of Marina (b.ess the newest of all), one of Olga, a file that is no save, and
    // another game's save.
    void write_folder() {
        a = write("a.ess", save_of("Marina", "Quicksave", "Balmora"), 300);
        b = write("b.ess", save_of("Marina", "autosave", kRegion), 100);
        c = write("c.ess", save_of("Olga"), 200);
        write("d.ess", "no save at all", 50);
        write("e.ess", "TES4SAVEGAME" + std::string(100, '\0'), 60);
    }
    TSavesForm& open() {
        form = &Application.CreateForm<TSavesForm>();
        form->open_folder(dir->path().string());
        Application.ShowMainForm();
        return *form;
    }
    // Presses a key where the focus is, as the user does.
    static void press(TForm& on, TKey key) { on.NativeInput(TEvent::key_press(key)); }
    // Runs the event loop until the work is done.
    void run_work() {
        for (int i = 0; form->Working() && i < 10000; ++i) backend.advance(1);
    }

    // The modal windows, as the user works them: types the name at once and presses Enter,
    // then Enter on the question and on the summary.
    void work(TForm& shown) {
        shown_.push_back(shown.Name());
        if (auto* name = dynamic_cast<TSavesNameForm*>(&shown)) {
            offered = name->Edit_Name.Text();
            if (typed) headless_type(name->Edit_Name, *typed);
            note = name->Label_Note.Caption() + " " + name->Label_Note2.Caption();
            press(*name, TKey::Enter);
        } else if (auto* question = dynamic_cast<TSavesQuestionForm*>(&shown)) {
            question_text = text_of(*question);
            press(*question, answer_yes ? TKey::Enter : TKey::Escape);
        } else if (auto* game = dynamic_cast<TSavesGameForm*>(&shown)) {
            game_texts.push_back(game->Caption + ": " + text_of(*game));
            game_anyway = game->Button_Anyway.Caption();
            const GameAnswer answer = game_answers.empty() ? GameAnswer::Cancel : game_answers.front();
            if (!game_answers.empty()) game_answers.erase(game_answers.begin());
            if (answer == GameAnswer::Retry_Ended) processes.processes.clear();
            if (answer == GameAnswer::Anyway)
                game->Button_Anyway.Click();
            else
                press(*game, answer == GameAnswer::Cancel ? TKey::Escape : TKey::Enter);
        } else if (auto* summary = dynamic_cast<TSavesSummaryForm*>(&shown)) {
            summary_text = text_of(*summary);
            press(*summary, TKey::Enter);
        }
    }
    static std::string text_of(TSavesTextForm& box) {
        std::string text;
        for (int i = 0; i < box.List_Lines.RowCount(); ++i) {
            TListRow row;
            box.List_Lines.OnGetRow(i, row);
            text += (i ? "\n" : "") + row.Lines[0];
        }
        return text;
    }

    // How the user meets the game's warning: Повторить while it still runs, Повторить once it
    // has ended, the going-on button, or Escape.
    enum class GameAnswer { Retry, Retry_Ended, Anyway, Cancel };
    test::FakeProcesses processes;
    ScopedProcesses processes_in_place{processes};  // no process runs unless a test says so
    std::vector<GameAnswer> game_answers;
    std::vector<std::string> game_texts;
    std::string game_anyway;

    HeadlessBackend backend;
    std::unique_ptr<TempDir> dir = std::make_unique<TempDir>();
    TSavesForm* form = nullptr;
    std::string a, b, c;
    std::optional<std::string> typed;
    bool answer_yes = true;
    std::string offered, note, question_text, summary_text;
    std::vector<std::string> shown_;
};

TEST(SavesWordsTest, RussianCountsTakeTheirForm) {
    const std::pair<int, const char*> cases[] = {
        {1, "1 сохранение"},     {3, "3 сохранения"},   {25, "25 сохранений"},
        {11, "11 сохранений"},   {21, "21 сохранение"}, {22, "22 сохранения"},
        {111, "111 сохранений"}, {0, "0 сохранений"},
    };
    for (const auto& [count, text] : cases) EXPECT_EQ(russian_count(count, kSaveForms), text);
}

TEST_F(SavesFormTest, OpensWithTheCharactersListFocusedAndItsFirstRowChosen) {
    write_folder();
    TSavesForm& window = open();
    EXPECT_EQ(window.Caption, "Duduziv — все сохранения");
    EXPECT_EQ(headless_focus(window), &window.List_Characters);
    ASSERT_EQ(window.List_Characters.RowCount(), 2);
    EXPECT_EQ(window.List_Characters.ItemIndex(), 0);
    TListRow row;
    window.List_Characters.OnGetRow(0, row);
    EXPECT_EQ(row.Lines[0], "Marina");
    EXPECT_EQ(row.Lines[1], "2 сохранения");
    EXPECT_EQ(row.Lines[2], "Район");  // the latest save's place
    window.List_Characters.OnGetRow(1, row);
    EXPECT_EQ(row.Lines[0], "Olga");
    EXPECT_EQ(row.Lines[1], "1 сохранение");
    // Her saves, newest first, none chosen.
    ASSERT_EQ(window.List_Saves.RowCount(), 2);
    EXPECT_TRUE(window.List_Saves.SelectedRows().empty());
    window.List_Saves.OnGetRow(0, row);
    EXPECT_EQ(row.Lines[0], "autosave");
    EXPECT_EQ(row.Lines[1], "Район");
    EXPECT_TRUE(row.Lines[2].starts_with("дней в игре: 3 · ")) << row.Lines[2];
    window.List_Saves.OnGetRow(1, row);
    EXPECT_EQ(row.Lines[0], "Quicksave");
    EXPECT_EQ(window.Label_Problems.Caption(),
              "Не удалось прочитать: 1 файл; сохранений другой игры: 1");
    EXPECT_TRUE(window.Button_Problems.Enabled.get());
    EXPECT_FALSE(window.Button_Stop.Enabled.get());  // nothing at work
    // The lists grow with the window; the buttons keep to its corner. Sized back, the
    // window is as it was designed.
    const TRect designed_saves = window.List_Saves.BoundsRect();
    headless_resize(window, 1000, 700);
    EXPECT_EQ(window.List_Saves.Width, designed_saves.width + 240 - (240 * 296 / 736));
    EXPECT_EQ(window.List_Saves.Height, designed_saves.height + 160);
    EXPECT_EQ(window.List_Characters.Height, designed_saves.height + 160);
    EXPECT_EQ(window.Button_Close.Left + window.Button_Close.Width, 1000 - 8);
    EXPECT_EQ(window.Button_Close.Top + window.Button_Close.Height, 700 - 7);
    headless_resize(window, 760, 540);
    EXPECT_EQ(window.List_Saves.BoundsRect(), designed_saves);
    // Olga chosen with the keys: her one save.
    press(window, TKey::Down);
    EXPECT_EQ(window.List_Characters.ItemIndex(), 1);
    EXPECT_EQ(window.List_Saves.RowCount(), 1);
}

// F2, the name typed at once over the one offered, Enter, Enter: every save of the first
// character holds the new name in both places; a longer name rewrites them, the originals
// kept beside them ending in .bak.
TEST_F(SavesFormTest, KeysRenameTheFirstCharacterInAllItsSaves) {
    struct Case {
        const char* name;
        bool grows;
    };
    for (const Case& kase : {Case{"Dain", false}, Case{"Marina Dainovna", true}}) {
        SCOPED_TRACE(kase.name);
        dir = std::make_unique<TempDir>();  // each case in a folder of its own
        write_folder();
        const Bytes olga = read_file(c), before_a = read_file(a);
        TSavesForm& window = open();
        typed = kase.name;
        press(window, TKey::F2);
        run_work();
        EXPECT_EQ(offered, "Marina");
        EXPECT_EQ(note.find(".bak") != std::string::npos, kase.grows) << note;
        EXPECT_NE(question_text.find("«Marina» в «" + std::string(kase.name) + "»"),
                  std::string::npos)
            << question_text;
        EXPECT_NE(question_text.find("Будет изменено сохранений: 2."), std::string::npos);
        EXPECT_NE(question_text.find("Игра не должна быть запущена"), std::string::npos);
        EXPECT_EQ(summary_text.substr(0, summary_text.find('\n')),
                  "Переименовано сохранений: 2 из 2, «Marina» → «" + std::string(kase.name) + "».");
        EXPECT_EQ(test::stored_name_in(a), kase.name);
        EXPECT_EQ(test::stored_name_in(b), kase.name);
        EXPECT_EQ(read_file(c), olga);
        EXPECT_EQ(std::filesystem::exists(a + ".bak"), kase.grows);
        if (kase.grows) {
            EXPECT_EQ(read_file(a + ".bak"), before_a);
        }
        // The lists show what the files hold now, the renamed character chosen.
        TListRow row;
        window.List_Characters.OnGetRow(window.List_Characters.ItemIndex(), row);
        EXPECT_EQ(row.Lines[0], kase.name);
        Application.Shutdown();
        Application.Initialize(backend);
    }
}

// In the saves list, F2 renames the chosen saves only; Нет leaves every file as it was.
TEST_F(SavesFormTest, InTheSavesListOnlyTheChosenSavesAndNoneWithoutYes) {
    write_folder();
    const Bytes before_a = read_file(a), before_b = read_file(b);
    TSavesForm& window = open();
    headless_tab(window);
    EXPECT_EQ(headless_focus(window), &window.List_Saves);
    press(window, TKey::Down);  // the first: b.ess, the newest
    typed = "Dain";
    answer_yes = false;
    press(window, TKey::F2);
    run_work();
    EXPECT_EQ(read_file(a), before_a);
    EXPECT_EQ(read_file(b), before_b);
    EXPECT_EQ(question_text.find("Будет изменено сохранений: 1.") != std::string::npos, true)
        << question_text;
    answer_yes = true;
    press(window, TKey::F2);
    run_work();
    EXPECT_EQ(test::stored_name_in(b), "Dain");
    EXPECT_EQ(read_file(a), before_a);
}

// A stop, or a close of the window, takes effect between files: the file at work is done,
// the next ones are not begun, and a close ends without a question.
TEST_F(SavesFormTest, AStopOrACloseTakesEffectBetweenFiles) {
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "close" : "stop");
        dir = std::make_unique<TempDir>();
        std::vector<std::string> paths;
        for (int i = 0; i < 4; ++i)
            paths.push_back(
                write(std::string(1, char('0' + i)) + ".ess", save_of("Marina"), 100 + i));
        TSavesForm& window = open();
        typed = "Dain";
        summary_text.clear();
        shown_.clear();
        press(window, TKey::F2);
        // The four loads, then the first rename (0.ess, the newest).
        for (int step = 0; step < 5; ++step) EXPECT_TRUE(backend.run_due_timer());
        EXPECT_TRUE(window.Working());
        // While it works, only the stop acts.
        EXPECT_TRUE(window.Button_Stop.Enabled.get());
        EXPECT_FALSE(window.Button_Rename.Enabled.get());
        EXPECT_FALSE(window.Button_Refresh.Enabled.get());
        EXPECT_EQ(test::stored_name_in(paths[0]), "Dain");
        EXPECT_EQ(test::stored_name_in(paths[1]), "Marina");
        if (close) {
            window.NativeCloseRequested();
            EXPECT_EQ(Application.Terminated(), true);
            Application.Shutdown();
            backend.advance(100);
        } else {
            window.Button_Stop.Click();
            run_work();
            EXPECT_NE(summary_text.find("Работа остановлена."), std::string::npos) << summary_text;
            EXPECT_FALSE(window.Button_Stop.Enabled.get());
            EXPECT_TRUE(window.Button_Rename.Enabled.get());
            EXPECT_NE(summary_text.find("1.ess: остановлено до этого файла"), std::string::npos)
                << summary_text;
        }
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(test::stored_name_in(paths[std::size_t(i)]), "Marina");
        EXPECT_EQ(std::count(shown_.begin(), shown_.end(), "SavesSummaryForm"), close ? 0 : 1);
        if (!close) Application.Shutdown();
        Application.Initialize(backend);
    }
}

// A save that a grow rewrote shows its backup, and "Вернуть из копии…", enabled for that one
// save chosen alone, puts the backup back after its question; the grown file stays as the next
// backup, so that the same button undoes it.
TEST_F(SavesFormTest, ABackupKeptByAGrowIsPutBackAfterItsQuestion) {
    write_folder();
    const Bytes before_a = read_file(a);
    TSavesForm& window = open();
    EXPECT_FALSE(window.Button_Restore.Enabled.get());
    typed = "Marina Dainovna";
    press(window, TKey::F2);
    run_work();
    ASSERT_TRUE(std::filesystem::exists(a + ".bak"));
    const Bytes grown = read_file(a);
    // The grown character's saves: a.ess, renamed last and so the newest, first, with its
    // backup in its row.
    headless_tab(window);
    press(window, TKey::Down);
    TListRow row;
    window.List_Saves.OnGetRow(0, row);
    EXPECT_NE(row.Lines[2].find("1 копия"), std::string::npos) << row.Lines[2];
    EXPECT_TRUE(window.Button_Restore.Enabled.get());
    question_text.clear();
    window.Button_Restore.Click();
    EXPECT_NE(question_text.find("«a.ess» из копии «a.ess.bak»"), std::string::npos)
        << question_text;
    EXPECT_NE(question_text.find("«Marina Dainovna», в копии — «Marina»"), std::string::npos)
        << question_text;
    EXPECT_EQ(read_file(a), before_a);
    EXPECT_EQ(read_file(a + ".1.bak"), grown);
    EXPECT_NE(summary_text.find("a.ess: возвращено из копии «a.ess.bak»"), std::string::npos)
        << summary_text;
}

// A rename while the game runs from the folder that holds Saves waits for the player: the
// warning names the program; Повторить looks again, and goes on once the game has ended; the
// going-on button goes on at once; Escape writes nothing. A system that will not show its
// processes is asked about in the same way.
TEST_F(SavesFormTest, TheGameRunningIsNamedAndTheWorkWaitsForThePlayer) {
    using A = GameAnswer;
    struct Case {
        const char* what;
        bool readable;
        std::vector<GameAnswer> answers;
        std::size_t warnings;
        bool renamed;
    };
    const Case cases[] = {
        {"retried until it ends", true, {A::Retry, A::Retry_Ended}, 2, true},
        {"anyway", true, {A::Anyway}, 1, true},
        {"cancelled", true, {A::Cancel}, 1, false},
        {"could not look, anyway", false, {A::Anyway}, 1, true},
        {"could not look, cancelled", false, {A::Retry, A::Cancel}, 2, false},
    };
    for (const Case& kase : cases) {
        SCOPED_TRACE(kase.what);
        dir = std::make_unique<TempDir>();
        std::filesystem::create_directories(dir->path() / "Game" / "Saves");
        const std::string save = write("Game/Saves/a.ess", save_of("Marina"), 100);
        const std::string program =
            path_in_folder(*full_path((dir->path() / "Game").string()), "kel.exe");
        processes.readable = kase.readable;
        processes.processes = {{4321, program}};
        game_answers = kase.answers;
        game_texts.clear();
        summary_text.clear();
        form = &Application.CreateForm<TSavesForm>();
        form->open_folder((dir->path() / "Game" / "Saves").string());
        Application.ShowMainForm();
        typed = "Dain";
        press(*form, TKey::F2);
        run_work();
        ASSERT_EQ(game_texts.size(), kase.warnings);
        if (kase.readable) {
            EXPECT_EQ(game_texts.front(), "Игра запущена: Игра запущена: " + program +
                                              " (процесс 4321).\nЗапущенная игра хранит старое "
                                              "имя и запишет его в следующее сохранение.\n"
                                              "Закройте игру и нажмите «Повторить».");
        } else {
            EXPECT_NE(game_texts.front().find("список процессов системы не читается"),
                      std::string::npos)
                << game_texts.front();
        }
        EXPECT_EQ(game_anyway, "Всё равно переименовать");
        EXPECT_EQ(test::stored_name_in(save), kase.renamed ? "Dain" : "Marina");
        EXPECT_EQ(summary_text.empty(), !kase.renamed);
        Application.Shutdown();
        Application.Initialize(backend);
    }
}

// The restore waits for the game as the rename does, and after a rename as before it (the
// folder looked at is the one shown still): Escape on the warning puts nothing back.
TEST_F(SavesFormTest, ARestoreWhileTheGameRunsPutsNothingBackWithoutThePlayer) {
    std::filesystem::create_directories(dir->path() / "Game" / "Saves");
    const std::string save = write("Game/Saves/a.ess", save_of("Marina"), 100);
    TSavesForm& window = *(form = &Application.CreateForm<TSavesForm>());
    window.open_folder((dir->path() / "Game" / "Saves").string());
    Application.ShowMainForm();
    typed = "Marina Dainovna";
    press(window, TKey::F2);
    run_work();
    ASSERT_TRUE(std::filesystem::exists(save + ".bak"));
    const Bytes grown = read_file(save);
    processes.processes = {
        {7, path_in_folder(*full_path((dir->path() / "Game").string()), "kel.exe")}};
    game_answers = {GameAnswer::Cancel};
    headless_tab(window);
    press(window, TKey::Down);
    window.Button_Restore.Click();
    ASSERT_EQ(game_texts.size(), 1u) << summary_text;
    EXPECT_EQ(game_anyway, "Всё равно вернуть");
    EXPECT_EQ(read_file(save), grown);
    EXPECT_FALSE(std::filesystem::exists(save + ".1.bak"));
}

// A folder dropped onto the main window opens the saves window over it, for that folder; a
// save dropped there still loads in the main window.
TEST_F(SavesFormTest, AFolderDroppedOntoTheMainWindowOpensTheSavesWindowOverIt) {
    write_folder();
    TMainForm& main = Application.CreateForm<TMainForm>();
    Application.ShowMainForm();
    std::vector<std::string> characters;
    backend.on_modal_form = [&](TForm& shown) {
        auto* saves = dynamic_cast<TSavesForm*>(&shown);
        ASSERT_NE(saves, nullptr) << shown.Name();
        for (std::size_t i = 0; i < saves->Model().CharacterCount(); ++i)
            characters.push_back(saves->Model().CharacterName(i));
        EXPECT_EQ(saves->Label_Folder.Caption(), dir->path().string());
        press(*saves, TKey::Escape);
    };
    main.NativeFilesDropped({dir->path().string()});
    EXPECT_EQ(backend.modal_forms, std::vector<std::string>{"SavesForm"});
    EXPECT_EQ(characters, (std::vector<std::string>{"Marina", "Olga"}));
    main.NativeFilesDropped({c});
    EXPECT_EQ(backend.modal_forms.size(), 1u);
    EXPECT_EQ(main.Label_Old_Name.Caption(), "Olga");
}

// The picture in a character's row is its latest save's own, scaled into the row's box.
TEST_F(SavesFormTest, ACharactersPictureIsItsLatestSavesOwnScaled) {
    ChainedLayout layout;
    layout.name = "Marina";
    layout.screenshot.resize(kPictureBytes);
    for (std::size_t i = 0; i < kPictureSide * kPictureSide; ++i) {
        const std::size_t x = i % kPictureSide, y = i / kPictureSide;
        layout.screenshot[i * 4 + 0] = char(x * 2);           // blue
        layout.screenshot[i * 4 + 1] = char(y * 2);           // green
        layout.screenshot[i * 4 + 2] = char((x + y) & 0xFF);  // red
        layout.screenshot[i * 4 + 3] = 0;
    }
    write("a.ess", make_chained_save(layout).bytes, 10);
    TSavesForm& window = open();
    const TListBox& list = window.List_Characters;
    const Bitmap expected = scaled_picture(*save_picture(layout.screenshot, int(kPictureSide)),
                                           list.PictureSize.width, list.PictureSize.height);
    const Pixels shown = headless_picture(window);
    const TRect row = list.RowRect(0);
    const int left = list.Left + row.left + 2;
    const int top = list.Top + row.top + (row.height - list.PictureSize.height) / 2;
    int differing = 0;
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x) {
            const std::uint8_t* p = expected.pixel(x, y);
            const std::uint32_t rgb =
                (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
            if (shown.at(left + x, top + y) != rgb) ++differing;
        }
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace duduziv
