// The saves window on the scripted backend, worked as a user works it: the lists it opens
// with, the keys that rename a character in all its saves (a longer name too), the chosen
// saves alone, a stop and a close between files, a backup put back or refused, and a row's
// picture; several saves chosen, the newest backup, a refresh, the renamed character chosen
// again, the folder kept while the work runs and the question's keys.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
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
#include "runtime/folder.h"
#include "runtime/settings.h"
#include "savefile/locate_name.h"
#include "support/fake_processes.h"
#include "support/faulty_file_system.h"
#include "support/file_time.h"
#include "support/save_builder.h"
#include "support/stored_names.h"
#include "support/temp_dir.h"
#include "toolkit/application.h"
#include "toolkit/headless/headless_backend.h"
#include "toolkit/picture_scaling.h"
#include "toolkit/scroll_bar.h"

namespace duduziv {
namespace {

using test::Bytes;
using test::ChainedLayout;
using test::make_chained_save;
using test::read_file;
using test::TempDir;

const std::string kMouth = "\xD3\xF1\xF2\xFC\xE5";  // Устье, in Windows-1251

Bytes save_of(const std::string& name, const std::string& save_name = "Quicksave",
              const std::string& place = "Velmire") {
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
        a = write("a.ess", save_of("Marina", "Quicksave", "Velmire"), 300);
        b = write("b.ess", save_of("Marina", "autosave", kMouth), 100);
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
            note = name->Label_Note.Caption();
            press(*name, TKey::Enter);
        } else if (auto* question = dynamic_cast<TSavesQuestionForm*>(&shown)) {
            question_text = text_of(*question);
            press(*question, answer_yes ? TKey::Enter : TKey::Escape);
            question_ended_by_key = question->ModalResult != mrNone;
        } else if (auto* detailed = dynamic_cast<TSavesDetailedSummaryForm*>(&shown)) {
            // Подробнее… first, whose own summary comes up over it.
            const std::string summary = text_of(*detailed);
            detailed->Button_Details.Click();
            details_text = summary_text;
            summary_text = summary;
            press(*detailed, TKey::Enter);
        } else if (auto* game = dynamic_cast<TSavesGameForm*>(&shown)) {
            game_texts.push_back(game->Caption + ": " + text_of(*game));
            game_anyway = game->Button_Anyway.Caption();
            const GameAnswer answer =
                game_answers.empty() ? GameAnswer::Cancel : game_answers.front();
            if (!game_answers.empty()) game_answers.erase(game_answers.begin());
            if (answer == GameAnswer::Retry_Ended) processes.processes.clear();
            if (answer == GameAnswer::Anyway)
                game->Button_Anyway.Click();
            else
                press(*game, answer == GameAnswer::Cancel ? TKey::Escape : TKey::Enter);
        } else if (auto* summary = dynamic_cast<TSavesSummaryForm*>(&shown)) {
            summary_text = text_of(*summary);
            widest_row = 0;
            for (int i = 0; i < summary->List_Lines.RowCount(); ++i) {
                TListRow row;
                summary->List_Lines.OnGetRow(i, row);
                widest_row = std::max(
                    widest_row,
                    backend.measure_text(summary->List_Lines.Font.get(), row.Lines[0]).width);
            }
            summary_room = summary->List_Lines.Width - 2 - 4;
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
    std::string offered, note, question_text, summary_text, details_text;
    bool question_ended_by_key = false;    // the last question went at its key, not otherwise
    int widest_row = 0, summary_room = 0;  // the last summary's widest row, and its list's room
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
    EXPECT_EQ(row.Lines[2], "Устье");  // the latest save's place
    window.List_Characters.OnGetRow(1, row);
    EXPECT_EQ(row.Lines[0], "Olga");
    EXPECT_EQ(row.Lines[1], "1 сохранение");
    // Her saves, newest first, none chosen.
    ASSERT_EQ(window.List_Saves.RowCount(), 2);
    EXPECT_TRUE(window.List_Saves.SelectedRows().empty());
    window.List_Saves.OnGetRow(0, row);
    EXPECT_EQ(row.Lines[0], "autosave");
    EXPECT_EQ(row.Lines[1], "Устье");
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
        EXPECT_EQ(
            summary_text.substr(0, summary_text.find('\n')),
            "Переименовано сохранений: 2 из 2, «Marina» на «" + std::string(kase.name) + "».");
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

// The batch writes the newest save first; each save's time moves by the same three seconds,
// so the character's saves keep their order (saves a second apart, closer than the step) and
// a grow's backups keep the times the saves had.
TEST_F(SavesFormTest, TheBatchKeepsTheSavesOrderByTime) {
    for (const char* name : {"Dain", "Marina Dainovna"}) {
        SCOPED_TRACE(name);
        dir = std::make_unique<TempDir>();
        std::vector<std::string> saves;
        std::map<std::string, std::int64_t> before;
        for (int day = 1; day <= 4; ++day) {
            // Built a piece at a time: GCC 12 at -O3 takes a temporary's concatenation for an
            // overlapping copy.
            std::string file = "s", save_name = "Day ";
            file.append(std::to_string(day)).append(".ess");
            save_name.append(std::to_string(day));
            const std::string path = dir->write(file, save_of("Marina", save_name));
            test::set_modified_ns(path, test::kLongAgoNs + day * test::kSecondNs);
            saves.push_back(path);
            before[path] = test::modified_ns(path);
        }
        const std::string olga = write("o.ess", save_of("Olga"), 0);
        const std::int64_t olga_at = test::modified_ns(olga);
        TSavesForm& window = open();
        const auto rows = [&] {
            std::vector<std::string> found;
            for (int i = 0; i < window.List_Saves.RowCount(); ++i) {
                TListRow row;
                window.List_Saves.OnGetRow(i, row);
                found.push_back(row.Lines[0]);
            }
            return found;
        };
        // Marina's saves, her latest last saved on day 4: Olga's is newer.
        press(window, TKey::Down);
        const std::vector<std::string> order = rows();
        ASSERT_EQ(order, (std::vector<std::string>{"Day 4", "Day 3", "Day 2", "Day 1"}));
        typed = name;
        press(window, TKey::F2);
        run_work();
        ASSERT_EQ(test::stored_name_in(saves.front()), name);
        EXPECT_EQ(rows(), order);
        for (const std::string& save : saves) {
            SCOPED_TRACE(save);
            EXPECT_EQ(test::modified_ns(save), before[save] + 3 * test::kSecondNs);
            if (std::string(name).size() > 6) {
                EXPECT_EQ(test::modified_ns(save + ".bak"), before[save]);
            }
        }
        EXPECT_EQ(test::modified_ns(olga), olga_at);
        Application.Shutdown();
        Application.Initialize(backend);
    }
}

// The name dialog, typed into as a user types (the box takes at most 31 characters) and then
// Enter: what it gives back as the name's Windows-1251 bytes, or that it stays open, and the
// note it shows then.
TEST_F(SavesFormTest, TheNameDialogTakesWhatTheGameCanHold) {
    const std::string longest(31, 'a');
    const std::string longest_cyrillic = [] {
        std::string text;
        for (int i = 0; i < 31; ++i) text += "Я";
        return text;
    }();
    struct Case {
        const char* what;
        std::string typed;
        std::optional<std::string> name;  // none: Enter leaves the dialog open
        std::string note;                 // how it begins after Enter
    };
    const Case cases[] = {
        {"a name", "Dain", "Dain", ""},
        {"a longer name", "Kendo the Bold", "Kendo the Bold",
         "Имя длиннее прежнего: эти файлы будут записаны заново,"},
        {"Cyrillic", "Ярослава", "\xDF\xF0\xEE\xF1\xEB\xE0\xE2\xE0",
         "Имя длиннее прежнего: эти файлы будут записаны заново,"},
        {"a Cyrillic name no longer in bytes", "Яна", "\xDF\xED\xE0", ""},
        {"signs of Windows-1251", "№ € —", "\xB9 \x88 \x97", ""},
        {"a sign it has not", "😀", std::nullopt, "Символа «😀» нет в кодировке Windows-1251:"},
        {"such a sign inside a name", "Da😀in", std::nullopt,
         "Символа «😀» нет в кодировке Windows-1251:"},
        {"spaces", "   ", std::nullopt, "Имя не может быть пустым."},
        {"no-break spaces", "\u00A0\u00A0", std::nullopt, "Имя не может быть пустым."},
        {"31 letters", longest, longest, "Имя длиннее прежнего: эти файлы будут записаны заново,"},
        {"32 letters: the last not taken", longest + "b", longest,
         "Имя длиннее прежнего: эти файлы будут записаны заново,"},
        {"31 Cyrillic letters, a byte each", longest_cyrillic + "Я", std::string(31, '\xDF'),
         "Имя длиннее прежнего: эти файлы будут записаны заново,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string note_after;
        backend.on_modal_form = [&](TForm& shown) {
            auto& dialog = dynamic_cast<TSavesNameForm&>(shown);
            headless_type(dialog.Edit_Name, c.typed);
            press(dialog, TKey::Enter);
            note_after = dialog.Label_Note.Caption();
        };
        EXPECT_EQ(ask_new_name("Kendo"), c.name);
        // The note begins so; it goes on in the same label, wrapped.
        EXPECT_EQ(note_after.substr(0, c.note.size()), c.note);
        EXPECT_EQ(note_after.empty(), c.note.empty()) << note_after;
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

// Several saves chosen in the saves list: F2 renames those and no other; a restore, which
// puts back one save, waits for one chosen alone.
TEST_F(SavesFormTest, SeveralChosenSavesAreRenamedTogetherAndNoOther) {
    const std::string x = write("x.ess", save_of("Marina"), 100);  // the newest first
    const std::string y = write("y.ess", save_of("Marina"), 200);
    const std::string z = write("z.ess", save_of("Marina"), 300);
    write("x.ess.bak", save_of("Marina"), 400);
    const Bytes before_z = read_file(z);
    TSavesForm& window = open();
    headless_tab(window);
    press(window, TKey::Down);
    EXPECT_TRUE(window.Button_Restore.Enabled.get()) << "x.ess alone, and it has a backup";
    window.NativeInput(TEvent::key_press(TKey::Down, {.shift = true}));
    ASSERT_EQ(window.List_Saves.SelectedRows(), (std::vector<int>{0, 1}));
    EXPECT_FALSE(window.Button_Restore.Enabled.get());
    EXPECT_EQ(window.Button_Restore.Hint.get(), "Выберите одно сохранение в списке справа.");
    typed = "Dain";
    press(window, TKey::F2);
    run_work();
    EXPECT_NE(question_text.find("Будет изменено сохранений: 2."), std::string::npos)
        << question_text;
    EXPECT_EQ(test::stored_name_in(x), "Dain");
    EXPECT_EQ(test::stored_name_in(y), "Dain");
    EXPECT_EQ(read_file(z), before_z);
}

// The question is answered by its keys, each of which ends the box itself: Enter is Да,
// Escape is Нет.
TEST_F(SavesFormTest, EnterAndEscapeAnswerTheQuestion) {
    struct Case {
        bool yes;  // Enter, else Escape
        const char* name_after;
    };
    for (const Case& c : {Case{false, "Marina"}, Case{true, "Dain"}}) {
        SCOPED_TRACE(c.yes ? "Enter" : "Escape");
        dir = std::make_unique<TempDir>();
        write_folder();
        TSavesForm& window = open();
        typed = "Dain";
        answer_yes = c.yes;
        question_ended_by_key = false;
        press(window, TKey::F2);
        run_work();
        EXPECT_TRUE(question_ended_by_key);
        EXPECT_EQ(test::stored_name_in(a), c.name_after);
        EXPECT_EQ(test::stored_name_in(b), c.name_after);
        Application.Shutdown();
        Application.Initialize(backend);
    }
}

// After a rename the renamed character is the one chosen again, wherever it comes in the
// list: here after Olga, whose save is dated ahead (a clock set wrong), and so the newest.
TEST_F(SavesFormTest, TheRenamedCharacterIsChosenAgain) {
    write_folder();
    write("c.ess", save_of("Olga"), -3600);
    TSavesForm& window = open();
    ASSERT_EQ(window.Model().CharacterName(0), "Olga");
    press(window, TKey::Down);  // Marina
    typed = "Dain";
    press(window, TKey::F2);
    run_work();
    EXPECT_EQ(test::stored_name_in(a), "Dain");
    ASSERT_EQ(window.Model().CharacterName(1), "Dain");
    EXPECT_EQ(window.List_Characters.ItemIndex(), 1);
    EXPECT_EQ(window.List_Saves.RowCount(), 2);
}

// While a rename runs, another folder chosen in the folders' list is not opened: the window
// stays on the folder at work, all of whose character's saves are renamed, and the folder's
// button waits too.
TEST_F(SavesFormTest, AnotherFolderIsNotOpenedWhileARenameRuns) {
    TempDir other;
    const Bytes olga = save_of("Olga");
    const std::string x = other.write("x.ess", olga);
    write_folder();
    form = &Application.CreateForm<TSavesForm>();
    form->open_folder(other.path().string());
    form->open_folder(dir->path().string());
    Application.ShowMainForm();
    TSavesForm& window = *form;
    // Все папки, then the two folders.
    ASSERT_EQ(window.List_Folders.RowCount(), 3);
    typed = "Dain";
    press(window, TKey::F2);
    for (int step = 0; step < 3; ++step) EXPECT_TRUE(backend.run_due_timer());
    ASSERT_TRUE(window.Working());
    EXPECT_FALSE(window.Button_Folder.Enabled.get());
    // A click on the other folder's row, the second.
    const TListBox& folders = window.List_Folders;
    const int row_x = folders.Left + 20,
              row_y = folders.Top + 1 + folders.RowHeight + folders.RowHeight / 2;
    window.NativeInput(TEvent::pointer(TEvent::Type::PointerDown, row_x, row_y));
    window.NativeInput(TEvent::pointer(TEvent::Type::PointerUp, row_x, row_y));
    EXPECT_EQ(window.Model().Folder(), dir->path().string());
    run_work();
    EXPECT_EQ(test::stored_name_in(a), "Dain");
    EXPECT_EQ(test::stored_name_in(b), "Dain");
    EXPECT_EQ(read_file(x), olga);
    EXPECT_EQ(window.Model().Folder(), dir->path().string());
    EXPECT_EQ(window.Label_Folder.Caption(), dir->path().string());
    EXPECT_EQ(window.List_Folders.ItemIndex(), 2);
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
            EXPECT_TRUE(window.Button_Rename.Enabled.get()) << window.Button_Rename.Hint.get();
            // Read again after the work, the folder is still the one open.
            EXPECT_EQ(window.Model().Folder(), dir->path().string());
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

// A save that the rename could not open, or whose load met the game's write, is told in the
// summary in a player's words, each of its lines within the window; the numbers of an I/O
// error and the system's words for them are behind Подробнее….
TEST_F(SavesFormTest, TheSummaryTellsWhatFailedInAPlayersWordsAndItsCodesBehindDetails) {
    struct Case {
        const char* what;
        std::function<void(test::FaultyFileSystem&, const std::string& path)> plan;
        std::string reason;   // the summary's line for the file, after "a.ess: "
        std::string details;  // Подробнее…'s, or empty: no such button
        bool game_wrote;      // the file is the game's now; else as it was
    };
    const Case cases[] = {
        // The folder's listing opens the file once; the rename's load is the second open.
        {"an immutable save",
         [](test::FaultyFileSystem& fs, const std::string&) {
             fs.fail(test::Call::Open, 2, SysError::from_system(kAccessDenied, 1));
         },
         "нет доступа к файлу: он защищён от записи или принадлежит другому пользователю; "
         "снимите защиту и повторите",
         "a.ess: ошибка ввода-вывода 5, код системы 1: доступ запрещён: файл или его папка только "
         "для чтения или принадлежат другому пользователю; разрешите запись и попробуйте снова",
         false},
        // The listing reads the header twice; the load's tag scan is the fourth read.
        {"the game's write met by the load",
         [](test::FaultyFileSystem& fs, const std::string& path) {
             fs.before(test::Call::Read, 4,
                       [path] { test::write_file(path, save_of("Marina").substr(0, 0x100)); });
         },
         "файл изменила другая программа, пока он читался (возможно, игра сохраняла его), поэтому "
         "прочитанное может оказаться половиной сохранения: дождитесь конца записи и попробуйте "
         "снова; ничего не записано",
         "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir = std::make_unique<TempDir>();
        const std::string path = write("a.ess", save_of("Marina"), 3600);
        test::FaultyFileSystem fs;
        c.plan(fs, path);
        ScopedFileSystem faulty(fs);
        TSavesForm& window = open();
        typed = "Dain";
        summary_text = details_text = "";
        press(window, TKey::F2);
        run_work();
        // A line too wide goes on in the next rows, broken at a space.
        const auto unbroken = [](std::string text) {
            std::replace(text.begin(), text.end(), '\n', ' ');
            return text;
        };
        const std::string summary = summary_text;
        EXPECT_EQ(unbroken(summary.substr(summary.find('\n') + 1)), "a.ess: " + c.reason)
            << summary;
        EXPECT_EQ(unbroken(details_text), c.details);
        EXPECT_EQ(summary.find("ошибка"), std::string::npos) << summary;
        EXPECT_LE(widest_row, summary_room) << summary;
        EXPECT_EQ(read_file(path),
                  c.game_wrote ? save_of("Marina").substr(0, 0x100) : save_of("Marina"));
        Application.Shutdown();
        Application.Initialize(backend);
    }
}

// A save that a grow rewrote shows its backup, and "Вернуть из копии…", enabled for that one
// save chosen alone, puts the backup back after its question; the grown file stays as the next
// backup, so that the same button undoes it.
TEST_F(SavesFormTest, ABackupKeptByAGrowIsPutBackAfterItsQuestion) {
    write_folder();
    const Bytes before_b = read_file(b);
    TSavesForm& window = open();
    EXPECT_FALSE(window.Button_Restore.Enabled.get());
    typed = "Marina Dainovna";
    press(window, TKey::F2);
    run_work();
    ASSERT_TRUE(std::filesystem::exists(b + ".bak"));
    const Bytes grown = read_file(b);
    const std::int64_t grown_at = test::modified_ns(b), backup_at = test::modified_ns(b + ".bak");
    // The grown character's saves in the order they had: b.ess, the newest, first, with its
    // backup in its row.
    headless_tab(window);
    press(window, TKey::Down);
    TListRow row;
    window.List_Saves.OnGetRow(0, row);
    EXPECT_NE(row.Lines[2].find("1 копия"), std::string::npos) << row.Lines[2];
    EXPECT_TRUE(window.Button_Restore.Enabled.get());
    question_text.clear();
    window.Button_Restore.Click();
    EXPECT_NE(question_text.find("«b.ess» из копии «b.ess.bak»"), std::string::npos)
        << question_text;
    EXPECT_NE(question_text.find("«Marina Dainovna», в копии — «Marina»"), std::string::npos)
        << question_text;
    EXPECT_EQ(read_file(b), before_b);
    EXPECT_EQ(read_file(b + ".1.bak"), grown);
    // The save put back is its backup three seconds on; the one it replaced keeps its time.
    EXPECT_EQ(test::modified_ns(b), backup_at + 3 * test::kSecondNs);
    EXPECT_EQ(test::modified_ns(b + ".1.bak"), grown_at);
    EXPECT_NE(summary_text.find("b.ess: возвращено из копии «b.ess.bak»"), std::string::npos)
        << summary_text;
}

// "Вернуть из копии…" on a backup that cannot be put back: no question, the refusal in
// words, the save and the folder as they were. The backup holds no save, or is the save
// itself under another name (a hard link).
TEST_F(SavesFormTest, ABackupThatIsNoSaveOrTheSaveItselfIsRefusedInWords) {
    struct Case {
        const char* what;
        std::function<void(const std::string& save)> make_backup;
        const char* words;
    };
    const Case cases[] = {
        {"no save", [](const std::string& save) { test::write_file(save + ".bak", "not a save"); },
         "«a.ess.bak»: это не сохранённая игра: файл не начинается с \"TES3\"; ничего не "
         "восстановлено"},
        {"the save itself",
         [](const std::string& save) { std::filesystem::create_hard_link(save, save + ".bak"); },
         "«a.ess.bak» — другое имя самого «a.ess»: восстанавливать нечего"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir = std::make_unique<TempDir>();
        a = write("a.ess", save_of("Marina"), 100);
        c.make_backup(a);
        const Bytes before = read_file(a);
        TSavesForm& window = open();
        headless_tab(window);
        press(window, TKey::Down);
        ASSERT_TRUE(window.Button_Restore.Enabled.get());
        shown_.clear();
        summary_text.clear();
        window.Button_Restore.Click();
        EXPECT_EQ(shown_, std::vector<std::string>{"SavesSummaryForm"});
        EXPECT_EQ(summary_text, c.words);
        EXPECT_EQ(read_file(a), before);
        EXPECT_FALSE(std::filesystem::exists(a + ".1.bak"));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir->path()),
                                std::filesystem::directory_iterator()),
                  2);
        Application.Shutdown();
        Application.Initialize(backend);
    }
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

// A backup cut short (copied in part) is refused by "Вернуть из копии…" before any question,
// as the command line refuses it: the grown save stays, and nothing is written beside it.
TEST_F(SavesFormTest, ABackupCutShortIsNotPutBack) {
    write_folder();
    TSavesForm& window = open();
    typed = "Marina Dainovna";
    press(window, TKey::F2);
    run_work();
    // b.ess, the newest, is the grown character's first save still.
    const std::string backup = b + ".bak";
    ASSERT_TRUE(std::filesystem::exists(backup));
    const Bytes grown = read_file(b);
    const Bytes cut = read_file(backup).substr(0, read_file(backup).size() - 10);
    test::write_file(backup, cut);
    headless_tab(window);
    press(window, TKey::Down);
    ASSERT_TRUE(window.Button_Restore.Enabled.get());
    summary_text.clear();
    question_text.clear();
    window.Button_Restore.Click();
    EXPECT_EQ(question_text, "");
    EXPECT_NE(summary_text.find("записи копии не образуют цепочку"), std::string::npos)
        << summary_text;
    EXPECT_EQ(read_file(b), grown);
    EXPECT_EQ(read_file(backup), cut);
    EXPECT_FALSE(std::filesystem::exists(b + ".1.bak"));
    EXPECT_FALSE(std::filesystem::exists(b + ".tmp"));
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

// A save cut short in its header (copied in part) still bears its character's name: it is
// counted in her group, named with its reason in the question, and in the summary with what
// the rename found; the summary's counts add up to both files.
TEST_F(SavesFormTest, ACutShortSaveIsCountedAndNamedInTheQuestionAndTheSummary) {
    a = write("a.ess", save_of("Marina"), 100);
    // Cut inside its picture: the header record runs past the file's end.
    ChainedLayout layout;
    layout.name = "Marina";
    layout.screenshot.assign(kPictureBytes, '\0');
    const Bytes cut = make_chained_save(layout).bytes.substr(0, 0x400);
    const std::string short_one = write("b.ess", cut, 50);
    TSavesForm& window = open();
    ASSERT_EQ(window.List_Characters.RowCount(), 1);
    TListRow row;
    window.List_Characters.OnGetRow(0, row);
    EXPECT_EQ(row.Lines[0], "Marina");
    EXPECT_EQ(row.Lines[1], "2 сохранения");
    // Her readable save first, though the cut one is newer; its row says what is wrong.
    window.List_Saves.OnGetRow(1, row);
    EXPECT_EQ(row.Lines[0], "b.ess");
    EXPECT_EQ(row.Lines[1], "заголовок сохранения повреждён или обрезан");
    EXPECT_EQ(window.Label_Problems.Caption(), "");
    typed = "Dain";
    press(window, TKey::F2);
    run_work();
    EXPECT_NE(question_text.find("Будет изменено сохранений: 2.\nНе читаются целиком, и "
                                 "переименовать их может не получиться:\nb.ess: заголовок "
                                 "сохранения повреждён или обрезан"),
              std::string::npos)
        << question_text;
    const std::string headline = summary_text.substr(0, summary_text.find('\n'));
    EXPECT_EQ(headline,
              "Переименовано сохранений: 1 из 2, «Marina» на «Dain»; не переименовано: 1.");
    EXPECT_NE(summary_text.find("\nb.ess: вторая копия имени в файле не найдена"),
              std::string::npos)
        << summary_text;
    EXPECT_EQ(test::stored_name_in(a), "Dain");
    EXPECT_EQ(read_file(short_one), cut);
}

#if !defined(_WIN32)
// The home for the test's own search, and the one before it back afterwards.
class ScopedHome {
  public:
    explicit ScopedHome(const std::string& home) {
        if (const char* now = std::getenv("HOME")) saved_ = now;
        if (const char* prefix = std::getenv("WINEPREFIX")) prefix_ = prefix;
        setenv("HOME", home.c_str(), 1);
        unsetenv("WINEPREFIX");
    }
    ~ScopedHome() {
        setenv("HOME", saved_.c_str(), 1);
        if (prefix_) setenv("WINEPREFIX", prefix_->c_str(), 1);
    }

  private:
    std::string saved_;
    std::optional<std::string> prefix_;
};

// Opened with no folder over a home with five saves folders (a Wine prefix, a Lutris prefix,
// a bottle, two more prefixes), the window shows all of them at once, every row of the folders
// list without scrolling; Marina's saves in three of them are one character, the most recent
// save first, a save linked into a second folder counted once; F2 renames her in all three,
// and the question and the summary name the folders.
TEST_F(SavesFormTest, WithNoFolderEveryFolderFoundIsShownAndRenamedAtOnce) {
    const std::filesystem::path home = dir->path() / "home";
    const auto saves_folder = [&](const std::filesystem::path& prefix, const char* under) {
        const std::filesystem::path folder =
            home / prefix / "drive_c" / under / "Kelvaran" / "Saves";
        std::filesystem::create_directories(folder);
        return folder;
    };
    const auto wine = saves_folder(".wine", "Program Files");
    const auto lutris = saves_folder("Games/kelvaran", "GOG Games");
    const auto bottle = saves_folder(".local/share/bottles/bottles/Kelvaran", "Program Files");
    const auto fourth = saves_folder(".local/share/wineprefixes/kel", "Program Files");
    const auto fifth = saves_folder(".PlayOnLinux/wineprefix/Kel", "Program Files");
    const auto at = [&](const std::filesystem::path& folder, const char* name) {
        return std::filesystem::relative(folder / name, dir->path()).string();
    };
    const std::vector<std::string> marina = {write(at(lutris, "b.ess"), save_of("Marina"), 100),
                                             write(at(bottle, "c.ess"), save_of("Marina"), 200),
                                             write(at(wine, "a.ess"), save_of("Marina"), 300)};
    std::filesystem::create_symlink(marina[2], bottle / "linked.ess");
    const Bytes olga = save_of("Olga");
    const std::string olga_one = write(at(fourth, "o.ess"), olga, 400);
    write(at(fifth, "p.ess"), olga, 500);

    form = &Application.CreateForm<TSavesForm>();
    {
        const ScopedHome at_home(home.string());
        form->open_at_start(std::nullopt);
    }
    Application.ShowMainForm();
    TSavesForm& window = *form;
    ASSERT_EQ(window.List_Folders.RowCount(), 6);
    EXPECT_EQ(window.List_Folders.ItemIndex(), 0);
    EXPECT_FALSE(window.List_Folders.HasScrollBar());
    EXPECT_GE(window.List_Folders.VisibleRows(), 6);
    TListRow row;
    window.List_Folders.OnGetRow(0, row);
    EXPECT_EQ(row.Lines[0], "Все папки");
    ASSERT_EQ(window.List_Characters.RowCount(), 2);
    window.List_Characters.OnGetRow(0, row);
    EXPECT_EQ(row.Lines[0], "Marina");
    EXPECT_EQ(row.Lines[1], "3 сохранения");
    window.List_Saves.OnGetRow(0, row);
    EXPECT_EQ(row.Lines[2], (lutris / "b.ess").string());

    typed = "Dain";
    press(window, TKey::F2);
    run_work();
    EXPECT_NE(question_text.find("Будет изменено сохранений: 3 в 3 папках:\n" + lutris.string() +
                                 ": 1\n" + bottle.string() + ": 1\n" + wine.string() + ": 1"),
              std::string::npos)
        << question_text;
    EXPECT_EQ(summary_text, "Переименовано сохранений: 3 из 3 в 3 папках, «Marina» на «Dain».\n" +
                                lutris.string() + ": 1 из 1\n" + bottle.string() + ": 1 из 1\n" +
                                wine.string() + ": 1 из 1");
    for (const std::string& path : marina) EXPECT_EQ(test::stored_name_in(path), "Dain") << path;
    EXPECT_EQ(read_file(olga_one), olga);
    // Read again, every folder still shown, the renamed character chosen.
    EXPECT_TRUE(window.Model().All());
    window.List_Characters.OnGetRow(window.List_Characters.ItemIndex(), row);
    EXPECT_EQ(row.Lines[0], "Dain");
    // A folder of its own row shows that folder alone.
    const TRect bottle_row = window.List_Folders.RowRect(2);
    for (const auto type : {TEvent::Type::PointerDown, TEvent::Type::PointerUp})
        window.NativeInput(TEvent::pointer(type, window.List_Folders.Left + bottle_row.left + 20,
                                           window.List_Folders.Top + bottle_row.top + 4));
    EXPECT_FALSE(window.Model().All());
    EXPECT_EQ(window.Model().Folder(), bottle.string());
    EXPECT_EQ(window.List_Characters.RowCount(), 1);
}
#endif

// "Вернуть из копии…" puts back the save's newest backup, whatever its number, and the lists
// show at once what the save holds then.
TEST_F(SavesFormTest, TheNewestBackupIsPutBackAndTheListsShowIt) {
    a = write("a.ess", save_of("Marina Dainovna"), 100);
    write("a.ess.bak", save_of("Marina", "Quicksave", "Velmire"), 300);
    const Bytes newest = save_of("Marina", "autosave", kMouth);
    write("a.ess.1.bak", newest, 200);
    TSavesForm& window = open();
    headless_tab(window);
    press(window, TKey::Down);
    question_text.clear();
    window.Button_Restore.Click();
    EXPECT_NE(question_text.find("«a.ess» из копии «a.ess.1.bak»"), std::string::npos)
        << question_text;
    EXPECT_EQ(read_file(a), newest);
    TListRow row;
    window.List_Characters.OnGetRow(0, row);
    EXPECT_EQ(row.Lines[0], "Marina");
    EXPECT_EQ(row.Lines[2], "Устье");
    ASSERT_EQ(window.List_Saves.RowCount(), 1);
    window.List_Saves.OnGetRow(0, row);
    EXPECT_EQ(row.Lines[0], "autosave");
}

// A save whose picture is all of one colour (0xRRGGBB).
Bytes save_with_picture(const std::string& name, std::uint32_t rgb) {
    ChainedLayout layout;
    layout.name = name;
    layout.screenshot.clear();
    const char pixel[] = {char(rgb & 0xFF), char((rgb >> 8) & 0xFF), char((rgb >> 16) & 0xFF), 0};
    for (std::size_t i = 0; i < kPictureSide * kPictureSide; ++i)
        layout.screenshot.append(pixel, 4);
    return make_chained_save(layout).bytes;
}

// The colour in the middle of the picture of the list's row.
std::uint32_t picture_colour(const TForm& window, const TListBox& list, int index) {
    const TRect row = list.RowRect(index);
    return headless_picture(window).at(list.Left + row.left + 2 + list.PictureSize.width / 2,
                                       list.Top + row.top + row.height / 2);
}

// A refresh (F5) reads the folder again: a save's new picture shows; and the folder stays one
// row of the folders' list however often it is read again.
TEST_F(SavesFormTest, ARefreshShowsWhatTheFolderHoldsNowAndTheFolderOnce) {
    a = write("a.ess", save_with_picture("Marina", 0xC80000), 100);
    TSavesForm& window = open();
    EXPECT_EQ(picture_colour(window, window.List_Characters, 0), 0xC80000u);
    for (const std::uint32_t colour : {0x0000C8u, 0x00C800u}) {
        write("a.ess", save_with_picture("Marina", colour), 100);
        press(window, TKey::F5);
        EXPECT_EQ(picture_colour(window, window.List_Characters, 0), colour);
        EXPECT_EQ(picture_colour(window, window.List_Saves, 0), colour);
        EXPECT_EQ(window.List_Folders.RowCount(), 1);
    }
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

// The picture in a character's row is its latest save's own (not an older one's), scaled into
// the row's box.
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
    write("b.ess", save_with_picture("Marina", 0x00C800), 500);  // an older save of hers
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

// The window opens no larger than the screen's work area holds, and never below its least
// size, the layout fitted to the size it opens at.
TEST_F(SavesFormTest, OpensWithinTheWorkAreaAndNoSmallerThanItsLeast) {
    struct Case {
        TSize work_area, opens;
    };
    const Case cases[] = {
        {{1280, 1024}, {760, 540}}, {{700, 500}, {700, 500}}, {{400, 300}, {600, 400}}};
    for (const Case& c : cases) {
        backend.work_area = c.work_area;
        auto& window = Application.CreateForm<TSavesForm>();
        window.Show();
        EXPECT_EQ((TSize{window.ClientWidth, window.ClientHeight}), c.opens);
        EXPECT_EQ(window.Button_Close.Left + window.Button_Close.Width, c.opens.width - 8);
        EXPECT_EQ(window.Button_Close.Top + window.Button_Close.Height, c.opens.height - 7);
        Application.DestroyForm(window);
    }
}

#if !defined(_WIN32)
// With no folder found the window says what to do and offers the folder's button alone; each
// button that can do nothing tells why in its tip, which shows over it disabled too.
TEST_F(SavesFormTest, WithNoFolderFoundOnlyAnotherFolderIsOffered) {
    const char* home = std::getenv("HOME");
    const std::string saved_home = home ? home : "";
    setenv("HOME", dir->path().c_str(), 1);
    unsetenv("WINEPREFIX");
    form = &Application.CreateForm<TSavesForm>();
    form->open_at_start(std::nullopt);
    Application.ShowMainForm();
    setenv("HOME", saved_home.c_str(), 1);
    TSavesForm& window = *form;
    EXPECT_NE(window.Label_Empty.Caption().find("«Другая папка…»"), std::string::npos);
    EXPECT_EQ(headless_focus(window), &window.Button_Folder);
    for (const TControl* c : window.Controls()) {
        if (c->Kind() != ControlKind::Button && c->Kind() != ControlKind::ListBox) continue;
        const bool offered = c == &window.Button_Folder || c == &window.Button_Close;
        EXPECT_EQ(c->Enabled.get(), offered) << c->Name();
        if (c->Kind() == ControlKind::Button) {
            EXPECT_EQ(c->Hint->empty(), offered) << c->Name();
        }
    }
    // Tab goes between the two alone.
    headless_tab(window);
    EXPECT_EQ(headless_focus(window), &window.Button_Close);
    headless_tab(window);
    EXPECT_EQ(headless_focus(window), &window.Button_Folder);
    const TControl& rename = window.Button_Rename;
    window.NativeInput(TEvent::pointer(TEvent::Type::PointerMove, rename.Left + 5, rename.Top + 5));
    backend.advance(600);
    EXPECT_EQ(headless_tip(window), rename.Hint.get());
}
#endif

// Alt with a button's letter clicks it, on a Latin layout as on the Russian one; a disabled
// button's letter does nothing.
TEST_F(SavesFormTest, AltWithAButtonsLetterClicksItOnEitherLayout) {
    write_folder();
    TSavesForm& window = open();
    struct Case {
        const char* typed;
        std::size_t dialogs;  // the new-name dialogs shown by then
    };
    const Case cases[] = {{"g", 1}, {"п", 2}, {"П", 3}, {"d", 3}, {"в", 3}, {"x", 3}};
    EXPECT_FALSE(window.Button_Restore.Enabled.get());  // "&Вернуть из копии…": no save chosen
    typed.reset();
    answer_yes = false;
    for (const Case& c : cases) {
        window.NativeInput(TEvent::key_press(TKey::Char, {.alt = true}, c.typed));
        EXPECT_EQ(std::size_t(std::count(shown_.begin(), shown_.end(), "SavesNameForm")), c.dialogs)
            << c.typed;
    }
}

// A path of 260 characters, its folders' names in Cyrillic.
std::string long_path() {
    std::string path = "/home/player";
    int characters = 12;
    while (characters < 250) {
        path += "/Сохранения";
        characters += 11;
    }
    return path + std::string(std::size_t(260 - 4 - characters), 'x') + ".ess";
}

// The question and the summary with their longest texts: every line fits the box's width, the
// box fits the work area, and what does not fit its height scrolls.
TEST_F(SavesFormTest, TheBoxesWrapTheirLinesAndGrowWithinTheWorkArea) {
    const std::string longest(31, '\xC6');  // ЖЖЖ…, 31 bytes in Windows-1251
    const std::string path = long_path();
    std::string many;
    for (int i = 0; i < 40; ++i) many += "\nsave" + std::to_string(i) + ".ess: ничего не записано";
    struct Case {
        std::string text;
        TSize work_area;
        bool scrolls;
    };
    const Case cases[] = {
        {rename_question(longest, longest, 500), {1280, 1024}, false},
        {restore_question(path, longest, path + ".bak", longest), {1280, 1024}, false},
        {"Итог:" + many, {1280, 1024}, false},
        {"Итог:" + many, {600, 400}, true},
        {restore_question(path, longest, path + ".bak", longest), {400, 150}, true},
    };
    for (const Case& c : cases) {
        backend.work_area = c.work_area;
        bool seen = false;
        backend.on_modal_form = [&](TForm& shown) {
            auto& box = dynamic_cast<TSavesTextForm&>(shown);
            const TListBox& list = box.List_Lines;
            seen = true;
            EXPECT_LE(box.ClientHeight, c.work_area.height);
            EXPECT_LE(box.ClientWidth, c.work_area.width);
            EXPECT_EQ(list.HasScrollBar(), c.scrolls);
            const int text_width =
                (list.HasScrollBar() ? list.Width - 1 - kScrollBarWidth : list.Width - 1) - 3;
            for (int i = 0; i < list.RowCount(); ++i) {
                TListRow row;
                list.OnGetRow(i, row);
                const TextMetrics m = headless_text_metrics(list.Font, row.Lines[0]);
                EXPECT_LE(std::max(m.width, m.ink_right), text_width) << row.Lines[0];
            }
            // Nothing of the text is lost to the wrapping but the spaces at the breaks.
            std::string joined = text_of(box);
            std::erase(joined, ' ');
            std::erase(joined, '\n');
            std::string original = c.text;
            std::erase(original, ' ');
            std::erase(original, '\n');
            EXPECT_EQ(joined, original);
            shown.NativeInput(TEvent::key_press(TKey::Escape));
        };
        show_saves_summary("Итог", c.text);
        EXPECT_TRUE(seen);
    }
}

// The items of the popup menu that came up last, and the one of them named chosen by the
// test's user (nothing: the menu is dismissed).
struct MenuUser {
    std::vector<std::string> items;
    std::vector<bool> checked, enabled;
    TPoint at;
    int popups = 0;
    void answer(HeadlessBackend& backend, std::optional<std::string> choose) {
        backend.on_popup_menu = [this, choose](const PopupMenuCall& call, const TPopupMenu& menu) {
            ++popups;
            items = call.items;
            at = call.at;
            checked.clear();
            enabled.clear();
            for (const TMenuItem& item : menu.Items) {
                checked.push_back(item.Checked);
                enabled.push_back(item.Enabled);
            }
            for (std::size_t i = 0; choose && i < items.size(); ++i)
                if (items[i] == *choose) return int(i);
            return -1;
        };
    }
};

// The saves list's rows as their first lines, and which of them are chosen.
std::string saves_shown(const TSavesForm& window) {
    std::string text;
    for (int i = 0; i < window.List_Saves.RowCount(); ++i) {
        TListRow row;
        window.List_Saves.OnGetRow(i, row);
        text += (i ? " " : "") + row.Lines[0] + (window.List_Saves.Selected(i) ? "*" : "");
    }
    return text;
}

std::string characters_shown(const TSavesForm& window) {
    std::string text;
    for (int i = 0; i < window.List_Characters.RowCount(); ++i) {
        TListRow row;
        window.List_Characters.OnGetRow(i, row);
        text += (i ? " " : "") + row.Lines[0];
    }
    return text;
}

class MemorySettings final : public SettingsStore {
  public:
    SettingsGroup read(const std::string& group) override { return groups[group]; }
    bool write(const std::string& group, const SettingsGroup& values) override {
        groups[group] = values;
        return true;
    }
    std::map<std::string, SettingsGroup> groups;
};

// "Порядок…" offers both lists' orders, the one in use checked; an order chosen again turns
// round, and the chosen save stays chosen where its row went.
TEST_F(SavesFormTest, TheOrderMenuOrdersBothListsAndTurnsAnOrderRound) {
    write_folder();
    TSavesForm& window = open();
    MenuUser user;
    const std::string by_name = "Персонажи по &имени", by_time = "Сохранения по &времени";
    user.answer(backend, by_name);
    window.List_Saves.SetItemIndex(0);  // autosave, the newest
    window.Button_Order.Click();
    EXPECT_EQ(user.items, (std::vector<std::string>{"Персонажи по &последнему сохранению", by_name,
                                                    "-", by_time, "Сохранения по &названию",
                                                    "Сохранения по &дням в игре"}));
    EXPECT_EQ(user.checked, (std::vector<bool>{true, false, false, true, false, false}));
    // Under the button.
    EXPECT_EQ(user.at, (TPoint{window.Button_Order.Left,
                               window.Button_Order.Top + window.Button_Order.Height}));
    EXPECT_EQ(characters_shown(window), "Marina Olga");
    window.Button_Order.Click();
    EXPECT_EQ(characters_shown(window), "Olga Marina");
    EXPECT_EQ(window.List_Characters.ItemIndex(), 1);  // Marina, still hers
    EXPECT_EQ(saves_shown(window), "autosave* Quicksave");
    user.answer(backend, by_time);
    window.Button_Order.Click();
    EXPECT_EQ(user.items[1], by_name + " (в обратном порядке)");
    EXPECT_EQ(saves_shown(window), "Quicksave autosave*");
    // Dismissed, the menu changes nothing.
    user.answer(backend, std::nullopt);
    window.Button_Order.Click();
    EXPECT_EQ(characters_shown(window), "Olga Marina");
    EXPECT_EQ(saves_shown(window), "Quicksave autosave*");
}

// Ctrl+F or F3 reach the search box, its text chosen; what is typed narrows both lists at once,
// Escape empties the box and the next Escape closes the window. A rename of a character found
// renames every save of it, the ones the search hides too.
TEST_F(SavesFormTest, TheSearchNarrowsAsOneTypesAndARenameStillTakesEverySave) {
    write_folder();
    TSavesForm& window = open();
    for (const TEvent& key :
         {TEvent::key_press(TKey::Char, {.ctrl = true}, "f"), TEvent::key_press(TKey::F3)}) {
        window.FocusControl(window.List_Saves);
        window.NativeInput(key);
        EXPECT_EQ(headless_focus(window), &window.Edit_Search);
    }
    headless_type(window.Edit_Search, "OL");
    EXPECT_EQ(characters_shown(window), "Olga");
    EXPECT_EQ(saves_shown(window), "Quicksave");
    window.Edit_Search.SetCaption("");
    headless_type(window.Edit_Search, "УСТЬЕ");  // the place of Marina's newest save alone
    EXPECT_EQ(characters_shown(window), "Marina");
    EXPECT_EQ(saves_shown(window), "autosave");
    TListRow row;
    window.List_Characters.OnGetRow(0, row);
    EXPECT_EQ(row.Lines[1], "2 сохранения");  // she has both still

    typed = "Dain";
    window.FocusControl(window.List_Characters);
    press(window, TKey::F2);
    run_work();
    EXPECT_NE(question_text.find("Будет изменено сохранений: 2."), std::string::npos)
        << question_text;
    EXPECT_EQ(test::stored_name_in(a), "Dain");
    EXPECT_EQ(test::stored_name_in(b), "Dain");
    EXPECT_EQ(test::stored_name_in(c), "Olga");

    // The search stays as typed while the window shows the folder again.
    EXPECT_EQ(window.Edit_Search.Text(), "УСТЬЕ");
    EXPECT_EQ(characters_shown(window), "Dain");
    window.FocusControl(window.Edit_Search);
    press(window, TKey::Escape);
    EXPECT_EQ(window.Edit_Search.Text(), "");
    EXPECT_EQ(characters_shown(window), "Dain Olga");
    EXPECT_EQ(backend.quits, 0);
    press(window, TKey::Escape);
    EXPECT_EQ(backend.quits, 1);
}

// A save row's context menu, by the right button or by the keys, offers the folder beside the
// rename, the backups and the restore; "Открыть папку" hands the save to the file manager.
TEST_F(SavesFormTest, ASaveRowsContextMenuOpensItsFolderWithTheSaveChosen) {
    write_folder();
    TSavesForm& window = open();
    MenuUser user;
    user.answer(backend, "Открыть &папку");
    const TRect second = window.List_Saves.RowRect(1);
    const int x = window.List_Saves.Left + second.left + 20,
              y = window.List_Saves.Top + second.top + 10;
    window.NativeInput(TEvent::pointer(TEvent::Type::PointerDown, x, y, {}, TMouseButton::Right));
    EXPECT_EQ(user.popups, 0);  // the menu comes as the button is let go
    window.NativeInput(TEvent::pointer(TEvent::Type::PointerUp, x, y, {}, TMouseButton::Right));
    ASSERT_EQ(user.popups, 1);
    EXPECT_EQ(user.items, (std::vector<std::string>{"Открыть &папку", "-", "&Переименовать…",
                                                    "&Копии…", "&Вернуть из копии…"}));
    // No backup: nothing to list or put back.
    EXPECT_EQ(user.enabled, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(user.at, (TPoint{x, y}));
    EXPECT_EQ(saves_shown(window), "autosave Quicksave*");  // the row clicked is the one chosen
    EXPECT_EQ(backend.shown_in_folder, (std::vector<std::string>{a}));

    // The menu key and Shift+F10 where the saves list has the focus, at its current row.
    window.FocusControl(window.List_Saves);
    press(window, TKey::Up);
    for (const TEvent& key :
         {TEvent::key_press(TKey::Menu), TEvent::key_press(TKey::F10, {.shift = true})})
        window.NativeInput(key);
    EXPECT_EQ(user.popups, 3);
    EXPECT_EQ(backend.shown_in_folder, (std::vector<std::string>{a, b, b}));
    const TRect first = window.List_Saves.RowRect(0);
    EXPECT_EQ(user.at.y, window.List_Saves.Top + first.top + first.height / 2);
    // F10 alone is no menu's.
    press(window, TKey::F10);
    EXPECT_EQ(user.popups, 3);

    // With no file manager to ask, the window says so.
    backend.file_manager = false;
    press(window, TKey::Menu);
    EXPECT_EQ(summary_text,
              "Папку не удалось открыть: в системе не нашлось программы, которая "
              "показывает папки.");

    // The menu's rename renames the saves chosen in the list, not the whole character.
    typed = "Dain";
    user.answer(backend, "&Переименовать…");
    press(window, TKey::Menu);
    run_work();
    EXPECT_EQ(test::stored_name_in(b), "Dain");
    EXPECT_EQ(test::stored_name_in(a), "Marina");
}

// The window keeps where it stood, its size and its order between runs, and starts as it
// was designed where what it kept is off every screen.
TEST_F(SavesFormTest, TheWindowKeepsItsPlaceSizeAndOrderBetweenRuns) {
    MemorySettings settings;
    ScopedSettings settings_in_place(settings);
    write_folder();
    {
        TSavesForm& window = Application.CreateForm<TSavesForm>();
        window.remember_between_runs();
        window.open_folder(dir->path().string());
        Application.ShowMainForm();
        headless_resize(window, 900, 600);
        MenuUser user;
        user.answer(backend, "Сохранения по &времени");
        window.Button_Order.Click();
        press(window, TKey::Escape);
    }
    SettingsGroup& kept = settings.groups["saves-window"];
    EXPECT_EQ(kept["folder"], dir->path().string());
    EXPECT_EQ(kept["order"], "latest,time-");
    EXPECT_EQ(kept["place"], "260,242,900,600");  // centred on 1280x1024 as it opened
    Application.Shutdown();
    Application.Initialize(backend);

    struct Case {
        const char* place;
        TRect opens;
    };
    const Case cases[] = {
        {"100,50,900,600", {100, 50, 900, 600}},
        // Off every screen, or its title bar out of reach: the default place, the size kept.
        {"5000,50,900,600", {190, 212, 900, 600}},
        {"-850,50,900,600", {190, 212, 900, 600}},
        {"100,1010,900,600", {190, 212, 900, 600}},
        // Larger than the screen: no larger than it, nor smaller than the least size.
        {"0,0,4000,3000", {0, 0, 1280, 1024}},
        {"10,10,20,20", {10, 10, 600, 400}},
        // What does not read as a place leaves the window as designed.
        {"10,10", {260, 242, 760, 540}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        kept["place"] = c.place;
        TSavesForm& window = Application.CreateForm<TSavesForm>();
        window.remember_between_runs();
        window.open_folder(dir->path().string());
        Application.ShowMainForm();
        EXPECT_EQ(headless_outer(window), c.opens);
        EXPECT_EQ(saves_shown(window), "Quicksave autosave");  // the order kept
        EXPECT_EQ(window.Button_Close.Left + window.Button_Close.Width, c.opens.width - 8);
        Application.Shutdown();
        Application.Initialize(backend);
    }
}

#if !defined(_WIN32)
// The folder it last showed is the one it opens with, while it is there; once it is gone, the
// first folder found (here none).
TEST_F(SavesFormTest, TheWindowOpensTheFolderItLastShowedWhileItIsThere) {
    MemorySettings settings;
    ScopedSettings settings_in_place(settings);
    write_folder();
    const char* home = std::getenv("HOME");
    const std::string saved_home = home ? home : "";
    setenv("HOME", dir->path().c_str(), 1);
    unsetenv("WINEPREFIX");
    const std::string gone = (dir->path() / "gone").string();
    for (const std::string& folder : {dir->path().string(), gone}) {
        settings.groups["saves-window"]["folder"] = folder;
        form = &Application.CreateForm<TSavesForm>();
        form->remember_between_runs();
        form->open_at_start(std::nullopt);
        Application.ShowMainForm();
        EXPECT_EQ(form->Model().Folder(), folder == gone ? "" : folder);
        Application.Shutdown();
        Application.Initialize(backend);
    }
    setenv("HOME", saved_home.c_str(), 1);
}
#endif

}  // namespace
}  // namespace duduziv
