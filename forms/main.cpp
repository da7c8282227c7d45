// The main window's layout and handlers, and the run's renaming state.
#include "forms/main.h"

#include "forms/about.h"
#include "forms/file_label.h"
#include "forms/layout.h"
#include "forms/query.h"
#include "forms/saves.h"
#include "forms/scope_exit.h"
#include "resources/embedded.h"
#include "runtime/cp1251.h"
#include "runtime/file_system.h"
#include "runtime/io_error.h"
#include "savefile/locate_name.h"
#include "savefile/write_new_name.h"
#include "texts/window_texts.h"
#include "toolkit/application.h"
#include "toolkit/pictures.h"

namespace duduziv {

RenamingState Renaming;
TQueryForm* QueryForm = nullptr;
TAboutForm* AboutForm = nullptr;

// Heading, rules 1 to 9 and 0, signature. The line breaks are these exact bytes.
const std::string_view kHelpText =
    "Рекомендуется внимательно запомнить следующее:\n\r\r"
    "1. Загрузить можно только файл *.ess, действительно являющимся файлом загрузки Kelvaran.\n\r"
    "2. Программа работает с любой версией игры, но для русского языка - только от фирмы 1C.\n\r"
    "3. То есть, имя можно можно ввести как на английском, так и на русском языке.\n\r"
    "4. Максимальная длина имени - 31 символ.\n\r"
    "5. Для начала нужно начать саму игру и ввести любое имя нужной в будущем длины.\n\r"
    "6. Имейте ввиду, что длину имени можно изменить только в меньшую сторону.\n\r"
    "7. Если поменяете имя на меньшее по длине - в дальнейшем эта длина будет максимальной.\n\r"
    "8. Во время записи нового имени не создается бэкап-версии файла.\n\r"
    "9. Старайтесь использовать уникальное имя - программа ищет только по совпадению кодов.\n\r"
    "0. Программа закрывается всеми возможными способами, не выдавая никаких запросов.\r\n"
    "\t\t\t\t\t\t\t\tКоманда Duduziv, duduziv@example.org.";

namespace {

constexpr const char* kOpenFilter = "Файлы сохранненых игр *.ess|*.ess";

Bitmap picture(std::string_view file) {
    return file.ends_with(".jpg") ? decode_jpeg(embedded_file(file))
                                  : decode_bmp(embedded_file(file));
}

struct ButtonRow {
    TSpeedButton& button;
    layout::Bounds bounds;
    const char* glyph;
    const char* hint;
};

}  // namespace

TMainForm::TMainForm() : TForm("MainForm") {
    Caption = "Kelvaran Duduziv, release 1.0, for 1C:Kelvaran save files, version 1.2.0722.";
    ClientWidth = 550;
    ClientHeight = 299;
    BorderStyle = TBorderStyle::bsSingle;
    BorderIcons = TBorderIcons{.biSystemMenu = true};
    Position = TPosition::poDesktopCenter;
    Color = clBlack;
    Font = layout::kFormFont;

    Back_Image.SetBounds(0, 0, 550, 300);
    Back_Image.Picture = picture("background.jpg");

    const TFont row_font = layout::tahoma(13, clYellow);
    const TFont note_font = layout::tahoma(12, clYellow);
    const layout::Row labels[] = {
        // The С after the digit is Cyrillic here.
        {Label_Enter,
         {16, 8, 484, 16},
         "Изменение имени персонажа в игре Kelvaran (только для версии от фирмы 1С)",
         row_font},
        {Label_Input, {56, 56, 125, 16}, "Файл загрузки *.ess:", row_font},
        {Label_Filename, {192, 56, 107, 16}, "(файл не выбран)", row_font},
        {Label_Prev_Name, {56, 104, 97, 16}, "Имя персонажа:", row_font},
        {Label_Old_Name, {192, 104, 70, 16}, "(имени нет)", row_font},
        {Label_Save_Changes, {56, 152, 129, 16}, "Сохранить изменения", row_font},
        {Label_Exit, {56, 200, 36, 16}, "Выход", row_font},
        {Label_Note,
         {16, 248, 503, 14},
         "Примечание: автор не несет вообще никакой ответственности за внесение изменений",
         note_font},
        {Label1,
         {16, 264, 494, 14},
         "в файлы сохраненных игр. Программа бесплатна, работает правильно и последствия",
         note_font},
        {Label2,
         {16, 280, 480, 14},
         "за их использование целиком на совести пользователя. © Команда Duduziv, 2003",
         note_font},
    };
    for (const auto& row : labels) layout::apply(row);

    // What a screen reader reads together: the file and the name with their labels, the two
    // buttons with the labels of their rows.
    Label_Input.FocusControl = &Label_Filename;
    Label_Prev_Name.FocusControl = &Label_Old_Name;
    Label_Save_Changes.FocusControl = &SB_Save_Changes;
    Label_Exit.FocusControl = &SB_Exit;

    Bevel_Up.SetBounds(16, 24, 520, 8);
    Bevel_Up.Shape = TBevelShape::bsBottomLine;
    Bevel_Down.SetBounds(16, 240, 520, 8);
    Bevel_Down.Shape = TBevelShape::bsTopLine;

    const ButtonRow buttons[] = {
        {SB_Choose_File,
         {16, 48, 33, 33},
         "glyph_choose_file.bmp",
         "Выбор файла загрузки для изменения"},
        {SB_Rules, {504, 48, 33, 33}, "glyph_rules.bmp", "Помощь"},
        {SB_Choose_Name, {16, 96, 33, 33}, "glyph_choose_name.bmp", "Ввод нового имени персонажа"},
        {SB_Save_Changes,
         {16, 144, 33, 33},
         "glyph_save.bmp",
         "Сохранение - перезапись файла загрузки"},
        {SB_Exit, {16, 192, 33, 33}, "glyph_exit.bmp", "Выход: без запросов и без сохранения"},
        {SB_Author, {504, 192, 33, 33}, "glyph_author.bmp", "О программе"},
    };
    for (const auto& row : buttons) {
        row.button.SetBounds(row.bounds.left, row.bounds.top, row.bounds.width, row.bounds.height);
        row.button.Flat = true;
        row.button.Glyph = picture(row.glyph);
        row.button.Hint = row.hint;
        row.button.ShowHint = true;
    }

    SB_Exit.OnClick = [this] { SB_ExitClick(); };
    SB_Choose_File.OnClick = [this] { SB_Choose_FileClick(); };
    OnActivate = [this] {
        FormActivate();
        load_start_file();
    };
    // A save dropped on the window loads as if chosen in the dialog; of several, the first.
    OnDropFiles = [this](const std::vector<std::string>& files) { FormDropFiles(files); };
    SB_Choose_Name.OnClick = [this] { SB_Choose_NameClick(); };
    SB_Save_Changes.OnClick = [this] { SB_Save_ChangesClick(); };
    SB_Rules.OnClick = [this] { SB_RulesClick(); };
    SB_Author.OnClick = [this] { SB_AuthorClick(); };
}

void TMainForm::FormDropFiles(const std::vector<std::string>& files) {
    if (is_folder(files.front())) {
        // A folder: its saves, in the saves window over this one.
        TSavesForm& saves = Application.CreateForm<TSavesForm>();
        ScopeExit destroy([&saves] { Application.DestroyForm(saves); });
        saves.open_folder(files.front());
        saves.ShowModal();
        return;
    }
    load_save(files.front());
}

void TMainForm::SB_ExitClick() {
    // No question and no save, whatever is pending.
    Close();
}

void TMainForm::SB_Choose_FileClick() {
    Open_File.Filter = kOpenFilter;
    if (!Open_File.Execute()) return;
    load_save(Open_File.FileName);
}

// I/O errors of the load are not caught here: the application shows them.
void TMainForm::load_save(const std::string& path) {
    LoadResult result = Locate_Name(path, Renaming);
    switch (result.outcome) {
        case LoadOutcome::No_File:
            return;
        case LoadOutcome::Not_Save_Game:
            Application.MessageBox(texts::kNotSaveGame, texts::kNotSaveGameCaption, MB_OK);
            return;
        case LoadOutcome::Name_Not_Found:
            Application.MessageBox(texts::kNameNotFound, texts::kNameNotFoundCaption, MB_OK);
            return;
        case LoadOutcome::Name_Found:
            // In this order: the save label, the stored name up to its first zero byte, the
            // file's base name.
            Label_Save_Changes.SetCaption(texts::kSaveChanges);
            Label_Old_Name.SetCaption(cp1251_to_utf8(std::string(Renaming.Old_Name.up_to_zero())));
            Label_Filename.SetCaption(file_label(path));
            return;
    }
}

void TMainForm::FormActivate() {
    forget_loaded_name(Renaming);
}

void TMainForm::load_at_start(std::string path) {
    start_file_ = std::move(path);
    if (Application.FocusedForm() == this) Application.Dispatch([this] { load_start_file(); });
}

// Once only: a later activation leaves the state alone, and so does this.
void TMainForm::load_start_file() {
    if (!start_file_) return;
    const std::string path = std::move(*start_file_);
    start_file_.reset();
    load_save(path);
}

void TMainForm::SB_Choose_NameClick() {
    if (Renaming.Old_Name.empty()) return;
    TQueryForm& dialog = Application.CreateForm<TQueryForm>();
    QueryForm = &dialog;
    ScopeExit destroy([&dialog] {
        QueryForm = nullptr;
        Application.DestroyForm(dialog);
    });
    dialog.ShowModal();
    if (Renaming.New_Name.empty()) return;
    // The stored name's bytes, then the new one's; the label ends at a zero byte, if any.
    std::string shown(Renaming.Old_Name.view().substr(0, Renaming.Name_Length));
    shown += " -> ";
    shown += Renaming.New_Name.view();
    Label_Old_Name.SetCaption(cp1251_to_utf8(shown));
}

// I/O errors of the save are not caught here either.
void TMainForm::SB_Save_ChangesClick() {
    auto ask = [](const SaveQuestion&) {
        return Application.MessageBox(texts::kSaveQuestion, texts::kSaveQuestionCaption,
                                      MB_YESNO) == IDYES;
    };
    WriteResult result = Write_New_Name(Renaming, ask);
    switch (result.outcome) {
        case WriteOutcome::Nothing_Pending:
        case WriteOutcome::Declined:
            return;
        case WriteOutcome::Saved:
            Label_Save_Changes.SetCaption(texts::kChangesSaved);
            return;
        case WriteOutcome::Refused:
            // The window grows no name, so every refusal it meets has its text.
            if (const char* text = texts::refusal_message(result.refusal->kind))
                Application.MessageBox(text, texts::kRefusalCaption, MB_OK);
            return;
    }
}

void TMainForm::SB_RulesClick() {
    Application.MessageBox(std::string(kHelpText), "Помощь", MB_OK);
}

void TMainForm::SB_AuthorClick() {
    TAboutForm& about = Application.CreateForm<TAboutForm>();
    AboutForm = &about;
    ScopeExit destroy([&about] {
        AboutForm = nullptr;
        Application.DestroyForm(about);
    });
    about.ShowModal();
}

}  // namespace duduziv
