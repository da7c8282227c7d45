// The program's windows as a screen reader finds them, on every backend.
#include "reader_scenarios.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "forms/about.h"
#include "forms/main.h"
#include "forms/query.h"
#include "forms/renaming.h"
#include "forms/saves.h"
#include "forms/saves_message.h"
#include "forms/saves_name.h"
#include "support/save_builder.h"
#include "support/temp_dir.h"
#include "toolkit/application.h"

namespace duduziv::test {

namespace {

// A folder of Kendo's two saves and Mirra's one, hers an hour older.
std::string folder_of_two_characters(TempDir& dir) {
    ChainedLayout kendo;
    kendo.name = "Kendo";
    dir.write("Kendo0000.ess", make_chained_save(kendo).bytes);
    dir.write("Kendo0001.ess", make_chained_save(kendo).bytes);
    ChainedLayout mirra;
    mirra.name = "Mirra";
    mirra.place = "Tessla";
    dir.write("mirra.ess", make_chained_save(mirra).bytes);
    const auto path = dir.path() / "mirra.ess";
    std::filesystem::last_write_time(
        path, std::filesystem::last_write_time(path) - std::chrono::hours(1));
    return dir.path().string();
}

struct Window {
    const char* what;
    // Makes the form, shows it through the driver and gives it; the form is destroyed after.
    std::function<TForm&(Driver&, TempDir&)> show;
    std::vector<ReaderItem> needed;
};

template <typename Form>
Form& shown(Driver& driver) {
    Form& form = Application.CreateForm<Form>();
    driver.show(form);
    return form;
}

}  // namespace

void every_window_reads_its_controls(Driver& driver) {
    const std::vector<Window> windows = {
        {"the main window with a save loaded",
         [](Driver& d, TempDir& dir) -> TForm& {
             ChainedLayout layout;
             layout.name = "Kendo";
             const std::string save = dir.write("Кендо.ess", make_chained_save(layout).bytes);
             auto& main = shown<TMainForm>(d);
             main.load_save(save);
             return main;
         },
         {{"button", "Выбор файла загрузки для изменения", "press"},
          {"button", "Помощь", "press"},
          {"button", "Ввод нового имени персонажа", "press"},
          {"button", "Сохранить изменения", "press"},
          {"button", "Выход", "press"},
          {"button", "О программе", "press"},
          {"label", "Файл загрузки *.ess: Кендо.ess", ""},
          {"label", "Имя персонажа: Kendo", ""}}},
        {"the new-name dialog",
         [](Driver& d, TempDir&) -> TForm& {
             Renaming.Old_Name.assign("Kendo");
             Renaming.Name_Length = 5;
             return shown<TQueryForm>(d);
         },
         {{"edit", "Введите новое имя персонажа (символов не более 5):", "focus"},
          {"button", "Готово", "press"},
          {"button", "Отмена", "press"}}},
        {"the about window",
         [](Driver& d, TempDir&) -> TForm& { return shown<TAboutForm>(d); },
         {{"button", "Ok", "press"}, {"label", "Kelvaran Duduziv", ""}, {"label", "Автор:", ""}}},
        {"the saves window",
         [](Driver& d, TempDir& dir) -> TForm& {
             auto& saves = Application.CreateForm<TSavesForm>();
             saves.open_folder(folder_of_two_characters(dir));
             d.show(saves);
             return saves;
         },
         {{"list", "Персонажи", "focus"},
          {"list row", "Kendo, 2 сохранения, Velmire", "choose"},
          {"list row", "Mirra, 1 сохранение, Tessla", "choose"},
          {"list", "Сохранения персонажа", "focus"},
          {"list", "Папки с сохранениями", "focus"},
          {"button", "Другая папка…", "press"},
          {"button", "Переименовать…", "press"},
          {"button", "Вернуть из копии…", "press"},
          {"button", "Обновить", "press"},
          {"button", "Закрыть", "press"}}},
        {"the saves window's new-name dialog",
         [](Driver& d, TempDir&) -> TForm& { return shown<TSavesNameForm>(d); },
         {{"edit", "Новое имя персонажа (не более 31 символа):", "focus"},
          {"button", "Готово", "press"},
          {"button", "Отмена", "press"}}},
        {"the saves window's question",
         [](Driver& d, TempDir&) -> TForm& {
             auto& question = Application.CreateForm<TSavesQuestionForm>();
             question.Caption = "Переименование";
             question.SetText("Переименовать?");
             d.show(question);
             return question;
         },
         {{"list", "Переименование", "focus"},
          {"list row", "Переименовать?", "choose"},
          {"button", "Да", "press"},
          {"button", "Нет", "press"}}},
        {"the saves window's summary",
         [](Driver& d, TempDir&) -> TForm& {
             auto& summary = Application.CreateForm<TSavesSummaryForm>();
             summary.Caption = "Итог";
             summary.SetText("Переименовано сохранений: 2 из 2.");
             d.show(summary);
             return summary;
         },
         {{"list", "Итог", "focus"},
          {"list row", "Переименовано сохранений: 2 из 2.", "choose"},
          {"button", "Закрыть", "press"}}},
    };
    for (const Window& window : windows) {
        SCOPED_TRACE(window.what);
        TempDir dir;
        TForm& form = window.show(driver, dir);
        const std::vector<ReaderItem> read = driver.read_by_reader(form);
        for (const ReaderItem& needed : window.needed)
            EXPECT_NE(std::find(read.begin(), read.end(), needed), read.end())
                << "the reader does not find " << ::testing::PrintToString(needed);
        for (const ReaderItem& item : read) {
            if (item.role == "button" || item.role == "list" || item.role == "edit") {
                EXPECT_FALSE(item.name.empty()) << "a " << item.role << " without a name";
            }
            if (item.role == "button") {
                EXPECT_EQ(item.action, "press") << "the button \"" << item.name << '"';
            }
        }
        Application.DestroyForm(form);
    }
    Renaming.Old_Name.clear();
}

}  // namespace duduziv::test
