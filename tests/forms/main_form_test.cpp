// The main window's handlers on the scripted backend: what the state labels show after each
// action, the load's and the save's boxes, errors shown once, the help text, the activation
// rule, the exit, and a whole rename of real saves.
#include <filesystem>

#include "form_fixture.h"
#include "forms/about.h"
#include "texts/window_texts.h"
#include "toolkit/application.h"

namespace duduziv::test {
namespace {

using Boxes = std::vector<MessageBoxCall>;

const MessageBoxCall kQuestion{texts::kSaveQuestion, texts::kSaveQuestionCaption, MB_YESNO};

MessageBoxCall error_box(const char* text) {
    return {text, kTitle, MB_OK | MB_ICONSTOP};
}

TEST_F(MainWindowTest, StartUpEmptiesTheStateOnceAndShowsTheStartLabels) {
    EXPECT_EQ(labels(), kStartLabels);
    EXPECT_TRUE(Renaming.Old_Name.empty());
    EXPECT_TRUE(Renaming.New_Name.empty());
    EXPECT_EQ(Renaming.Name_Offset, 0);
    EXPECT_EQ(Renaming.Copy_Offset, 0);
    EXPECT_EQ(Renaming.Name_Length, 9);  // kept: nothing reads it until a load
    EXPECT_EQ(Application.FocusedForm(), main);
    EXPECT_TRUE(backend.message_boxes.empty());
}

TEST_F(MainWindowTest, AFoundNameShowsTheBaseNameAndTheStoredName) {
    struct Case {
        const char* file;
        std::string stored;  // raw bytes of the name field
        const char* file_label;
        std::string name_label;
    };
    const Case cases[] = {
        {"Marina.ess", "Marina", "Marina.ess", "Marina"},
        {"abcdefghijklmnopqrstuvwxyz0123456789.ess", "Kendo", "abcdefghijklmnopqrstuvwxyz012345",
         "Kendo"},
        {"Сохранение.ess", "\xC2\xE5\xED\xE8\xE0\xEC\xE8\xED", "Сохранение.ess", "Вениамин"},
        {"tail.ess", std::string("Ann\0XYZ", 7), "tail.ess", "Ann"},
        {"long.ess", std::string(31, 'W'), "long.ess", std::string(31, 'W')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        load({.name = c.stored}, c.file);
        EXPECT_EQ(labels(), (Labels{c.file_label, c.name_label, "Сохранить изменения"}));
    }
    EXPECT_TRUE(backend.message_boxes.empty());
    // The folder never shows.
    EXPECT_EQ(main->Label_Filename.Caption().find(dir.path().filename().string()),
              std::string::npos);
}

// After a load and an entry, each of these leaves the three labels, the pending name and the
// file as they were, and shows exactly its boxes.
TEST_F(MainWindowTest, ActionsThatChangeNoLabel) {
    struct Case {
        const char* what;
        std::function<void(MainWindowTest&)> act;
        Boxes boxes;
        bool keeps_new_name = true;
    };
    auto write = [](MainWindowTest& t, const char* file, const Bytes& bytes) {
        t.choose(t.dir.write(file, bytes));
    };
    const Case cases[] = {
        {"cancelled file dialog", [](MainWindowTest& t) { t.choose(std::nullopt); }, {}},
        {"file that does not exist",
         [](MainWindowTest& t) { t.choose(t.dir.file("missing.ess")); },
         {}},
        {"folder", [](MainWindowTest& t) { t.choose(t.dir.path().string()); }, {}},
        {"not a saved game",
         [&](MainWindowTest& t) { write(t, "a.ess", "tes3" + std::string(100, 'x')); },
         {{texts::kNotSaveGame, texts::kNotSaveGameCaption, MB_OK}}},
        {"no name tag",
         [&](MainWindowTest& t) { write(t, "b.ess", "TES3"); },
         {{texts::kNameNotFound, texts::kNameNotFoundCaption, MB_OK}}},
        {"tag before any name field",
         [&](MainWindowTest& t) { write(t, "c.ess", make_save({.size = 64, .tag_offset = 10})); },
         {error_box("I/O error 131.")}},
        {"empty file",
         [&](MainWindowTest& t) { write(t, "d.ess", ""); },
         {error_box("Read beyond end of file.")}},
        {"save declined", [](MainWindowTest& t) { t.save(IDNO); }, {kQuestion}},
        {"dialog confirmed empty", [](MainWindowTest& t) { t.enter(""); }, {}, false},
        {"dialog cancelled", [](MainWindowTest& t) { t.cancel_dialog(); }, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = load({.name = "Marina"}, "first.ess");
        enter("Olga");
        const Labels before = labels();
        ASSERT_EQ(before, (Labels{"first.ess", "Marina -> Olga", "Сохранить изменения"}));
        const Bytes bytes = read_file(path);
        backend.message_boxes.clear();

        c.act(*this);
        EXPECT_EQ(labels(), before);
        EXPECT_EQ(backend.message_boxes, c.boxes);
        EXPECT_EQ(new_name(), c.keeps_new_name ? "Olga" : "");
        EXPECT_EQ(read_file(path), bytes);
    }
}

TEST_F(MainWindowTest, ButtonsWithNothingToActOnDoNothing) {
    main->SB_Choose_Name.Click();  // no name loaded yet
    save();                        // no new name pending
    load({.name = "Marina"});
    save();  // loaded, still nothing pending
    EXPECT_TRUE(backend.modal_forms.empty());
    EXPECT_TRUE(backend.message_boxes.empty());
    EXPECT_EQ(labels().save, "Сохранить изменения");
}

TEST_F(MainWindowTest, CancellingAfterAnEntryKeepsTheLabelButDropsTheName) {
    load({.name = "Marina"});
    enter("Olga");
    EXPECT_EQ(labels().name, "Marina -> Olga");
    cancel_dialog();
    EXPECT_EQ(labels().name, "Marina -> Olga");
    EXPECT_EQ(new_name(), "");
    save();
    EXPECT_TRUE(backend.message_boxes.empty());
    EXPECT_EQ(labels().save, "Сохранить изменения");
}

TEST_F(MainWindowTest, ASaveWritesBothPlacesAndTheNextLoadResetsTheSaveLabel) {
    const std::string path = load({.name = "Marina"});
    const Bytes before = read_file(path);
    enter("Olga");
    save();
    EXPECT_EQ(backend.message_boxes, Boxes{kQuestion});
    EXPECT_EQ(labels(),
              (Labels{"save.ess", "Marina -> Olga", "Сохранить изменения (уже сохранено)"}));
    Bytes expected = before;
    expected.replace(0x239 - 32, 6, std::string("Olga\0\0", 6));
    expected.replace(0x800, 6, std::string("Olga\0\0", 6));
    EXPECT_EQ(differing_offsets(expected, read_file(path)), "");

    save();  // again: the same question, the same bytes, the same label
    EXPECT_EQ(backend.message_boxes, (Boxes{kQuestion, kQuestion}));
    EXPECT_EQ(read_file(path), expected);
    EXPECT_EQ(labels().save, "Сохранить изменения (уже сохранено)");

    choose(path);
    EXPECT_EQ(labels(), (Labels{"save.ess", "Olga", "Сохранить изменения"}));
}

// The header says "Dagny", the player's record "Kendo" (an earlier write stopped between the
// two): the window shows the header's name and the save writes the new one into both.
TEST_F(MainWindowTest, TwoPlacesThatDisagreeBothTakeTheNewName) {
    ChainedLayout layout;
    layout.name = "Dagny";
    layout.fnam_name = "Kendo";
    const ChainedSave chained = make_chained_save(layout);
    const std::string path = dir.write("save.ess", chained.bytes);
    choose(path);
    EXPECT_EQ(labels(), (Labels{"save.ess", "Dagny", "Сохранить изменения"}));
    enter("Olga");
    save();
    EXPECT_EQ(backend.message_boxes, Boxes{kQuestion});
    EXPECT_EQ(labels().save, "Сохранить изменения (уже сохранено)");
    const std::string written("Olga\0", 5);
    EXPECT_EQ(differing_offsets(with(with(chained.bytes, chained.name_field, written),
                                     chained.fnam_data, written),
                                read_file(path)),
              "");
}

TEST_F(MainWindowTest, RefusedSavesShowTheirBoxAndWriteNothing) {
    struct Case {
        SaveLayout layout;
        const char* message;
    };
    const Case cases[] = {
        {{.copy_offset = 0}, texts::kNoSecondCopy},
        {{.name_record = false}, texts::kNotUnique},
        // The name field begins inside "TES3"; a name starting "S3" still reads back whole.
        {{.tag_offset = 34, .name = "S3rina"}, texts::kOverlapsTags},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string path = load(c.layout);
        const Bytes before = read_file(path);
        enter("Olga");
        backend.message_boxes.clear();
        save();
        EXPECT_EQ(backend.message_boxes, (Boxes{{c.message, texts::kRefusalCaption, MB_OK}}));
        EXPECT_EQ(labels().save, "Сохранить изменения");
        EXPECT_EQ(read_file(path), before);
    }

    // A later load of another file that stopped early: the places are not that file's.
    const std::string first = load({.name = "Marina"});
    enter("Olga");
    const std::string other = dir.write("other.ess", "TES3");
    choose(other);
    backend.message_boxes.clear();
    save();
    EXPECT_EQ(backend.message_boxes,
              (Boxes{{texts::kNotLoadedFromThisFile, texts::kRefusalCaption, MB_OK}}));
    EXPECT_EQ(read_file(other), "TES3");
}

TEST_F(MainWindowTest, AnErrorOfTheSaveIsShownOnceAndTheProgramGoesOn) {
    const std::string path = load({.name = "Marina"});
    enter("Olga");
    const Labels before = labels();
    std::filesystem::remove(path);
    save();
    EXPECT_EQ(backend.message_boxes, (Boxes{kQuestion, error_box("File not found.")}));
    EXPECT_EQ(labels(), before);
    EXPECT_EQ(new_name(), "Olga");
    EXPECT_FALSE(Application.Terminated());

    load({.name = "Kendo"}, "next.ess");
    EXPECT_EQ(labels(), (Labels{"next.ess", "Kendo", "Сохранить изменения"}));
}

TEST_F(MainWindowTest, ExitEndsTheProgramWithoutAQuestionOrAWrite) {
    const std::string path = load({.name = "Marina"});
    enter("Olga");
    const Bytes before = read_file(path);
    main->SB_Exit.Click();
    EXPECT_TRUE(Application.Terminated());
    EXPECT_EQ(backend.quits, 1);
    EXPECT_TRUE(backend.message_boxes.empty());
    EXPECT_EQ(read_file(path), before);
}

TEST_F(MainWindowTest, HelpShowsTheRulesAndChangesNothing) {
    const char* lines[] = {
        "Рекомендуется внимательно запомнить следующее:",
        "1. Загрузить можно только файл *.ess, действительно являющимся файлом загрузки Kelvaran.",
        "2. Программа работает с любой версией игры, но для русского языка - только от фирмы 1C.",
        "3. То есть, имя можно можно ввести как на английском, так и на русском языке.",
        "4. Максимальная длина имени - 31 символ.",
        "5. Для начала нужно начать саму игру и ввести любое имя нужной в будущем длины.",
        "6. Имейте ввиду, что длину имени можно изменить только в меньшую сторону.",
        "7. Если поменяете имя на меньшее по длине - в дальнейшем эта длина будет максимальной.",
        "8. Во время записи нового имени не создается бэкап-версии файла.",
        "9. Старайтесь использовать уникальное имя - программа ищет только по совпадению кодов.",
        "0. Программа закрывается всеми возможными способами, не выдавая никаких запросов.",
    };
    std::string expected = lines[0] + std::string("\n\r\r");
    for (int rule = 1; rule <= 9; ++rule) expected += lines[rule] + std::string("\n\r");
    expected += lines[10] + std::string("\r\n") + std::string(8, '\t') +
                "Команда Duduziv, duduziv@example.org.";
    const MessageBoxCall help{expected, "Помощь", MB_OK};

    main->SB_Rules.Click();  // before anything is loaded
    load({.name = "Marina"});
    enter("Olga");
    backend.message_boxes.clear();
    main->SB_Rules.Click();
    EXPECT_EQ(backend.message_boxes, Boxes{help});
    EXPECT_EQ(labels().name, "Marina -> Olga");
    EXPECT_EQ(new_name(), "Olga");

    // Byte-level details a wrong source encoding or a stray letter would break: the Latin
    // letters of "1C" and "ess" in rule 2 and 1, the Cyrillic heading, no line break at the end.
    EXPECT_NE(kHelpText.find("\xD1\x84\xD0\xB8\xD1\x80\xD0\xBC\xD1\x8B 1C."), std::string::npos);
    EXPECT_EQ(kHelpText.back(), '.');
    EXPECT_EQ(kHelpText.find("\xE2\x80"), std::string::npos);  // no typographic dashes
}

// The main window's activation event fires once per run: nothing that comes back to it empties
// the state a load filled.
TEST_F(MainWindowTest, NothingThatReturnsToTheWindowRunsItsActivationAgain) {
    int activations = 0;
    auto original = main->OnActivate;
    main->OnActivate = [&] {
        ++activations;
        original();
    };
    load({.name = "Marina"});
    const std::int32_t name_offset = Renaming.Name_Offset, copy_offset = Renaming.Copy_Offset;
    struct Case {
        const char* what;
        std::function<void(MainWindowTest&)> act;
    };
    const Case cases[] = {
        {"file dialog", [](MainWindowTest& t) { t.choose(std::nullopt); }},
        {"message box", [](MainWindowTest& t) { t.main->SB_Rules.Click(); }},
        {"new-name dialog", [](MainWindowTest& t) { t.enter("Olga"); }},
        {"about window",
         [](MainWindowTest& t) {
             t.backend.on_modal_form = [](TForm& f) {
                 dynamic_cast<TAboutForm&>(f).SB_About_Close.Click();
             };
             t.main->SB_Author.Click();
         }},
        {"another program", [](MainWindowTest& t) { switch_away_and_back(*t.main); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.act(*this);
        EXPECT_EQ(activations, 0);
        EXPECT_EQ(Application.FocusedForm(), main);
        EXPECT_EQ(Renaming.Old_Name.up_to_zero(), "Marina");
        EXPECT_EQ(Renaming.Name_Offset, name_offset);
        EXPECT_EQ(Renaming.Copy_Offset, copy_offset);
    }
    EXPECT_EQ(new_name(), "Olga");
    EXPECT_EQ(labels().name, "Marina -> Olga");
}

// What a run of the program shows and keeps after one file has been loaded in it.
struct LoadSeen {
    Labels labels;
    Boxes boxes;
    std::string old_name;
    int name_length = 0;
    std::int32_t name_offset = 0, copy_offset = 0;
    bool operator==(const LoadSeen&) const = default;
};

void PrintTo(const LoadSeen& seen, std::ostream* out) {
    PrintTo(seen.labels, out);
    *out << " boxes " << seen.boxes.size() << " name \"" << seen.old_name << "\" "
         << seen.name_length << " at " << seen.name_offset << ", " << seen.copy_offset;
}

enum class Given { InDialog, AtStart, OnceUp, Dropped };

// Starts the program on the scripted backend, with junk in the state from before, and gives it
// the file: chosen in the dialog once the window is up, named before it comes up (the command
// line), named once it is up, or dropped on the window ahead of `second`.
LoadSeen run_with(const std::string& path, Given given, const std::string& second = "") {
    HeadlessBackend backend;
#if defined(_WIN32)
    backend.program = "C:\\Program Files\\Duduziv\\Duduziv.exe";
#endif
    Renaming.Old_Name.assign("left over");
    Renaming.Name_Offset = 5;
    Renaming.Copy_Offset = 6;
    Application.Initialize(backend);
    auto& main = Application.CreateForm<TMainForm>();
    if (given == Given::AtStart) main.load_at_start(path);
    Application.ShowMainForm();
    if (given == Given::OnceUp) main.load_at_start(path);
    if (given == Given::Dropped) main.NativeFilesDropped({path, second});
    if (given == Given::InDialog) {
        backend.on_open_file = [&path](TOpenDialog&) { return path; };
        main.SB_Choose_File.Click();
    }
    LoadSeen seen{{main.Label_Filename.Caption(), main.Label_Old_Name.Caption(),
                   main.Label_Save_Changes.Caption()},
                  backend.message_boxes,
                  Renaming.Old_Name.str(),
                  Renaming.Name_Length,
                  Renaming.Name_Offset,
                  Renaming.Copy_Offset};
    Application.Shutdown();
    return seen;
}

// The same labels, boxes and state as the dialog's choice gives, for every outcome of a load;
// the first activation's emptying comes before the load, never after it; of several files
// dropped, the first loads.
TEST(StartFileTest, AFileNamedAtStartOrDroppedLoadsAsIfChosenInTheDialog) {
    TempDir dir;
    const std::string second = dir.write("second.ess", make_save({.name = "Olga"}));
    struct Case {
        const char* what;
        std::string path;
        Labels labels;
        std::size_t boxes;
    };
    const Case cases[] = {
        {"a save",
         dir.write("Marina.ess", make_save({.name = "Marina"})),
         {"Marina.ess", "Marina", "Сохранить изменения"},
         0},
        {"not a saved game", dir.write("a.ess", "tes3" + std::string(100, 'x')), kStartLabels, 1},
        {"no name tag", dir.write("b.ess", "TES3"), kStartLabels, 1},
        {"an error of the load", dir.write("c.ess", ""), kStartLabels, 1},
        {"no such file", dir.file("missing.ess"), kStartLabels, 0},
        {"a folder", dir.path().string(), kStartLabels, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LoadSeen chosen = run_with(c.path, Given::InDialog);
        EXPECT_EQ(chosen.labels, c.labels);
        EXPECT_EQ(chosen.boxes.size(), c.boxes);
        EXPECT_EQ(run_with(c.path, Given::AtStart), chosen);
        EXPECT_EQ(run_with(c.path, Given::OnceUp), chosen);
        EXPECT_EQ(run_with(c.path, Given::Dropped, second), chosen);
    }
    EXPECT_EQ(run_with(cases[3].path, Given::AtStart).boxes,
              (Boxes{error_box("Read beyond end of file.")}));
}

// While a box, the file dialog or a modal window is up, a drop on the main window does
// nothing; once it takes input again, a drop loads.
TEST_F(MainWindowTest, ADropWhileAModalWindowOrBoxIsUpIsIgnored) {
    const std::string path = dir.write("Marina.ess", make_save({.name = "Marina"}));
    auto drop = [&] { main->NativeFilesDropped({path}); };
    struct Case {
        const char* what;
        std::function<void()> act;
        std::size_t boxes;
    };
    const Case cases[] = {
        {"the help box",
         [&] {
             backend.on_message_box = [&](const MessageBoxCall&) {
                 drop();
                 return IDOK;
             };
             main->SB_Rules.Click();
         },
         1},
        {"the file dialog",
         [&] {
             backend.on_open_file = [&](TOpenDialog&) {
                 drop();
                 return std::optional<std::string>();
             };
             main->SB_Choose_File.Click();
         },
         0},
        {"the about window",
         [&] {
             backend.on_modal_form = [&](TForm& form) {
                 drop();
                 dynamic_cast<TAboutForm&>(form).SB_About_Close.Click();
             };
             main->SB_Author.Click();
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backend.message_boxes.clear();
        c.act();
        EXPECT_EQ(labels(), kStartLabels);
        EXPECT_TRUE(Renaming.Old_Name.empty());
        EXPECT_EQ(backend.message_boxes.size(), c.boxes);
    }
    drop();
    EXPECT_EQ(labels(), (Labels{"Marina.ess", "Marina", "Сохранить изменения"}));
}

// Named at start, the save then goes through the dialog and the save as one chosen would.
TEST_F(MainWindowTest, AFileNamedAtStartIsRenamedAndSavedAfterwards) {
    Application.Shutdown();
    const std::string path = dir.write("Marina.ess", make_save({.name = "Marina"}));
    Application.Initialize(backend);
    main = &Application.CreateForm<TMainForm>();
    main->load_at_start(path);
    Application.ShowMainForm();
    enter("Olga");
    save();
    EXPECT_EQ(labels(),
              (Labels{"Marina.ess", "Marina -> Olga", "Сохранить изменения (уже сохранено)"}));
    const Bytes after = read_file(path);
    EXPECT_EQ(after.substr(0x239 - 32, 6), std::string("Olga\0\0", 6));
    EXPECT_EQ(after.substr(0x800, 6), std::string("Olga\0\0", 6));
}

// Each save as it is and as the game writes it without a picture (no "SCRD" anywhere: the
// name found through the records).
TEST_F(MainWindowTest, WholeRenameOfRealSaves) {
    struct Sample {
        const char* file;
        const char* stored;
        const char* typed;    // as the user types it
        std::string written;  // the bytes at both places afterwards
    };
    const Sample samples[] = {
        {"HartKack0000.ess", "HartKacken", "Olaf", std::string("Olaf\0\0\0\0\0\0", 10)},
        {"Kendo0000.ess", "Kendo", "Вениамин", "\xC2\xE5\xED\xE8\xE0"},
        {"save010000.ess", "garmadom", "Иван", std::string("\xC8\xE2\xE0\xED\0\0\0\0", 8)},
    };
    for (bool cut : {false, true})
        for (const auto& s : samples) {
            SCOPED_TRACE(std::string(s.file) + (cut ? ", without its screenshot" : ""));
            const std::string source = sample_path(s.file);
            if (source.empty()) GTEST_SKIP() << "the real saved games are not beside the project";
            const Bytes real = read_file(source);
            const Bytes original = cut ? without_screenshot(real) : real;
            const std::string path = dir.write(s.file, original);

            const std::size_t boxes = backend.message_boxes.size();
            choose(path);
            ASSERT_EQ(labels(), (Labels{s.file, s.stored, "Сохранить изменения"}));
            EXPECT_EQ(backend.message_boxes.size(), boxes);  // no box for the load
            const std::int32_t copy = Renaming.Copy_Offset;
            EXPECT_EQ(original.substr(static_cast<std::size_t>(copy) - 8, 4), "FNAM");
            enter(s.typed);
            save();
            EXPECT_EQ(labels().save, "Сохранить изменения (уже сохранено)");

            Bytes expected = original;
            expected.replace(0x219, s.written.size(), s.written);
            expected.replace(static_cast<std::size_t>(copy), s.written.size(), s.written);
            const Bytes after = read_file(path);
            EXPECT_EQ(after.size(), original.size());
            EXPECT_TRUE(after == expected) << "changed at " << differing_offsets(expected, after);
            EXPECT_TRUE(read_file(source) == real);
        }
}

}  // namespace
}  // namespace duduziv::test
