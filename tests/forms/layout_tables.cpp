// The three windows' layout tables.
#include "layout_tables.h"

namespace duduziv::test {

using enum ControlKind;

const Layout& main_window_layout() {
    static const Layout layout{
        {"Kelvaran Duduziv, release 1.0, for 1C:Kelvaran save files, version 1.2.0722.", 550, 299,
         TBorderIcons{true, false, false}, TPosition::poDesktopCenter, clBlack},
        {
            {"Back_Image", Image, 0, 0, 550, 300, "", {}, ""},
            {"Label_Input", Label, 56, 56, 125, 16, "Файл загрузки *.ess:", kRow, ""},
            {"Label_Filename", Label, 192, 56, 107, 16, "(файл не выбран)", kRow, ""},
            {"SB_Choose_Name", SpeedButton, 16, 96, 33, 33, "", {}, "Ввод нового имени персонажа"},
            {"Label_Prev_Name", Label, 56, 104, 97, 16, "Имя персонажа:", kRow, ""},
            {"Label_Old_Name", Label, 192, 104, 70, 16, "(имени нет)", kRow, ""},
            {"SB_Save_Changes",
             SpeedButton,
             16,
             144,
             33,
             33,
             "",
             {},
             "Сохранение - перезапись файла загрузки"},
            {"Label_Save_Changes", Label, 56, 152, 129, 16, "Сохранить изменения", kRow, ""},
            {"SB_Exit",
             SpeedButton,
             16,
             192,
             33,
             33,
             "",
             {},
             "Выход: без запросов и без сохранения"},
            {"Label_Exit", Label, 56, 200, 36, 16, "Выход", kRow, ""},
            // The letter after the digit is the Cyrillic capital Es (D0 A1).
            {"Label_Enter", Label, 16, 8, 484, 16,
             "Изменение имени персонажа в игре Kelvaran (только для версии от фирмы 1\xD0\xA1)",
             kRow, ""},
            {"Bevel_Up", Bevel, 16, 24, 520, 8, "", {}, ""},
            {"Bevel_Down", Bevel, 16, 240, 520, 8, "", {}, ""},
            {"Label_Note", Label, 16, 248, 503, 14,
             "Примечание: автор не несет вообще никакой ответственности за внесение изменений",
             kNote, ""},
            {"Label1", Label, 16, 264, 494, 14,
             "в файлы сохраненных игр. Программа бесплатна, работает правильно и последствия",
             kNote, ""},
            {"Label2", Label, 16, 280, 480, 14,
             "за их использование целиком на совести пользователя. © Команда Duduziv, 2003", kNote,
             "", -1, true},
            {"SB_Rules", SpeedButton, 504, 48, 33, 33, "", {}, "Помощь"},
            {"SB_Author", SpeedButton, 504, 192, 33, 33, "", {}, "О программе"},
            {"SB_Choose_File",
             SpeedButton,
             16,
             48,
             33,
             33,
             "",
             {},
             "Выбор файла загрузки для изменения"},
        }};
    return layout;
}

const Layout& new_name_dialog_layout() {
    static const Layout layout{
        {"Введите новое имя персонажа ", 345, 120, TBorderIcons{}, TPosition::poMainFormCenter,
         clBtnFace},
        {
            {"Edit_Query", Edit, 8, 40, 329, 21, "", kSans, "", 0},
            {"Label_Query", Label, 8, 16, 157, 13, "Введите новое имя персонажа", kSans, "", -1,
             true},
            {"Button_Ok", Button, 216, 80, 57, 25, "Готово", kSans, "", 1},
            {"Button_Cancel", Button, 280, 80, 57, 25, "Отмена", kSans, "", 2},
        }};
    return layout;
}

const Layout& about_window_layout() {
    static const Layout layout{
        {"О программе", 372, 263, TBorderIcons{}, TPosition::poDesktopCenter, clBlack},
        {
            {"HeroImage", Image, 8, 8, 107, 250, "", {}, ""},
            {"SB_About_Close", SpeedButton, 308, 224, 55, 30, "Ok", kRow, ""},
            {"StaticText1", StaticText, 135, 16, 121, 20, "Kelvaran Duduziv", kWhiteRow, "", -1,
             true},
            {"StaticText2", StaticText, 135, 40, 142, 20, "release 1.0, 18/02/2003", kRow, ""},
            {"StaticText3", StaticText, 135, 80, 44, 20, "Автор:", kWhiteRow, ""},
            {"StaticText4", StaticText, 135, 104, 140, 20, "Команда Duduziv", kRow, "", -1, true},
            {"StaticText5", StaticText, 135, 128, 87, 20, "duduziv@example.org", kRow, "", -1,
             true},
            {"StaticText6", StaticText, 135, 168, 157, 20, "Способ распространения:", kWhiteRow,
             ""},
            {"StaticText7", StaticText, 135, 192, 56, 20, "freeware", kRow, ""},
        }};
    return layout;
}

}  // namespace duduziv::test
