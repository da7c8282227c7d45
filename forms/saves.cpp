// The saves window's layout and handlers; the rename runs one file a step on the window's
// own event loop, so that the window stays alive and a stop takes effect between files.
#include "forms/saves.h"

#include <algorithm>
#include <chrono>
#include <initializer_list>

#include "actions/restore_save.h"
#include "actions/saves_window_memory.h"
#include "forms/layout.h"
#include "forms/saves_message.h"
#include "forms/saves_name.h"
#include "forms/saves_words.h"
#include "runtime/cp1251.h"
#include "runtime/io_error.h"
#include "texts/error_words.h"
#include "texts/words.h"
#include "toolkit/application.h"
#include "toolkit/text_wrap.h"

namespace duduziv {

namespace {

// The rows' pictures, and how many the cache keeps: more than two lists show at once.
constexpr int kRowPicture = 48;
// The folders list shows up to five folders and the row of them all without a scroll bar; it
// is never lower than designed.
constexpr int kFolderRow = 16, kLeastFoldersHeight = 46, kMostFolderRows = 6;
constexpr const char* kAllFolders = "Все папки";
// The client size the layout is drawn for, and the least the window can be sized to: every
// control whole, the captions inside their buttons.
constexpr int kDesignedWidth = 760, kDesignedHeight = 540;
constexpr int kLeastWidth = 600, kLeastHeight = 400;
constexpr std::size_t kPicturesKept = 64;

// What the window says with no folder, and why a button can do nothing now.
constexpr const char* kNoFolder =
    "Папки с сохранениями не найдены. Нажмите «Другая папка…» и выберите папку, в которой "
    "игра хранит сохранения (файлы .ess).";
constexpr const char* kWhileWorking =
    "Идёт переименование: дождитесь его конца или остановите его.";
constexpr const char* kChooseFolder = "Сначала выберите папку кнопкой «Другая папка…».";
constexpr const char* kNoSaves = "В этой папке нет сохранений.";
constexpr const char* kChooseOneSave = "Выберите одно сохранение в списке справа.";
constexpr const char* kNoBackup = "У этого сохранения нет резервной копии.";
constexpr const char* kAllRead = "Все файлы папки прочитаны.";
constexpr const char* kNothingRuns = "Сейчас ничего не выполняется.";
constexpr const char* kSearchHint =
    "Поиск по имени персонажа, названию сохранения, месту и "
    "имени файла (Ctrl+F или F3)";
constexpr const char* kNoFileManager =
    "Папку не удалось открыть: в системе не нашлось программы, которая показывает папки.";

// The orders' items in the menu; the one in use checked, and said so when it runs backwards.
constexpr const char* kReversed = " (в обратном порядке)";
// The caption of the button that puts a backup back while the game may run.
constexpr const char* kRestoreAnyway = "Всё равно вернуть";

// Enabled, or disabled with the reason in its tip.
void offer(TControl& button, const char* why_not) {
    button.Enabled = why_not == nullptr;
    button.Hint = why_not ? why_not : "";
}

// Kept at the rows' size: the list then draws it as it is, and it takes a seventh of the room.
std::optional<Bitmap> read_picture(const std::string& path) {
    return row_picture(path, kRowPicture);
}

// How often the progress is drawn again while the work runs: each file would cost a picture
// of the whole window.
constexpr auto kProgressEvery = std::chrono::milliseconds(50);

}  // namespace

TSavesForm::TSavesForm() : TForm("SavesForm"), pictures_(kPicturesKept, read_picture) {
    Caption = "Duduziv — все сохранения";
    ClientWidth = kDesignedWidth;
    ClientHeight = kDesignedHeight;
    BorderStyle = TBorderStyle::bsSizeable;
    Position = TPosition::poMainFormCenter;
    Color = clBtnFace;
    const TFont font = layout::tahoma(11, clWindowText);
    Font = font;

    const layout::Row rows[] = {
        {Label_Folder_Caption, {8, 12, 120, 14}, "Папка с сохранениями:", font},
        {Label_Folder, {136, 12, 480, 14}, "", font},
        {Button_Folder, {624, 8, 128, 23}, "&Другая папка…", font},
        {List_Folders, {8, 36, 744, kLeastFoldersHeight}, "", font},
        {Label_Search, {8, 94, 48, 14}, "Поиск:", font},
        {Edit_Search, {60, 90, 556, 22}, "", font},
        {Button_Order, {624, 89, 128, 23}, "По&рядок…", font},
        {Label_Characters, {8, 92, 200, 14}, "Персонажи", font},
        {Label_Saves, {312, 92, 300, 14}, "Сохранения персонажа", font},
        {List_Characters, {8, 110, 296, 330}, "", font},
        {List_Saves, {312, 110, 440, 330}, "", font},
        {Label_Empty, {24, 126, 712, 48}, "", font},
        {Label_Problems, {8, 448, 600, 14}, "", font},
        {Button_Problems, {624, 444, 128, 23}, "Подро&бнее…", font},
        {Progress_Work, {8, 476, 480, 16}, "", font},
        {Label_Work, {496, 477, 120, 14}, "", font},
        {Button_Stop, {624, 472, 128, 23}, "О&становить", font},
        {Button_Rename, {8, 508, 136, 25}, "&Переименовать…", font},
        {Button_Restore, {152, 508, 136, 25}, "&Вернуть из копии…", font},
        {Button_Copies, {296, 508, 64, 25}, "&Копии…", font},
        {Button_Refresh, {528, 508, 108, 25}, "&Обновить", font},
        {Button_Close, {644, 508, 108, 25}, "&Закрыть", font},
    };
    for (const auto& row : rows) layout::apply(row);
    MinClientSize = {kLeastWidth, kLeastHeight};
    // The labels that the layout sizes keep to their boxes; the folder's tip holds all of it.
    for (TLabel* label : {&Label_Folder, &Label_Problems, &Label_Work}) label->AutoSize = false;
    Label_Folder_Caption.FocusControl = &Label_Folder;
    Label_Characters.FocusControl = &List_Characters;
    Label_Saves.FocusControl = &List_Saves;
    Label_Empty.WordWrap = true;
    Label_Empty.AutoSize = false;
    for (TControl* button : std::initializer_list<TControl*>{
             &Button_Folder, &Button_Order, &Button_Problems, &Button_Stop, &Button_Rename,
             &Button_Restore, &Button_Copies, &Button_Refresh, &Button_Close})
        button->ShowHint = true;
    Label_Folder.ShowHint = true;
    OnResize = [this] { FormResize(); };

    List_Folders.RowHeight = kFolderRow;
    List_Folders.Hint = "Папки с сохранениями";  // what a reader calls it; no tip shows
    for (TListBox* list : {&List_Characters, &List_Saves}) {
        list->RowHeight = kRowPicture + 6;
        list->PictureSize = {kRowPicture, kRowPicture};
    }
    List_Saves.MultiSelect = true;

    Edit_Search.Hint = kSearchHint;
    Button_Order.Hint = "Как упорядочены персонажи и их сохранения";
    List_Characters.TabOrder = 0;
    List_Saves.TabOrder = 1;
    Button_Rename.TabOrder = 2;
    Button_Restore.TabOrder = 3;
    Button_Copies.TabOrder = 4;
    Button_Refresh.TabOrder = 5;
    Button_Close.TabOrder = 6;
    Edit_Search.TabOrder = 7;
    Button_Order.TabOrder = 8;
    List_Folders.TabOrder = 9;
    Button_Folder.TabOrder = 10;
    Button_Problems.TabOrder = 11;
    Button_Stop.TabOrder = 12;
    Button_Close.Cancel = true;
    Choose_Folder.Title = "Папка с сохранениями";

    List_Folders.OnGetRow = [this](int index, TListRow& row) {
        if (index < first_folder_row()) {
            row.Lines[0] = kAllFolders;
            return;
        }
        const FoundFolder& folder = found_[std::size_t(index - first_folder_row())];
        row.Lines[0] = folder.stands_for.empty()
                           ? folder.path
                           : folder.path + " (копия Windows для " + folder.stands_for + ")";
    };
    List_Characters.OnGetRow = [this](int index, TListRow& row) {
        const auto lines = character_lines(model_, std::size_t(index));
        for (int i = 0; i < 3; ++i) row.Lines[i] = lines[std::size_t(i)];
        row.Picture =
            pictures_.Get(model_.Save(model_.AllSavesOf(std::size_t(index)).front()).path);
    };
    List_Saves.OnGetRow = [this](int index, TListRow& row) {
        const int character = List_Characters.ItemIndex();
        if (character < 0) return;
        const ListedSave& save =
            model_.Save(model_.SavesOf(std::size_t(character))[std::size_t(index)]);
        const auto lines = save_lines(save, model_.All());
        for (int i = 0; i < 3; ++i) row.Lines[i] = lines[std::size_t(i)];
        row.Picture = pictures_.Get(save.path);
    };

    OnKey = [this](const TEvent& event) {
        bool handled = false;
        FormKey(event, handled);
        return handled;
    };
    OnFocusChange = [this] {
        if (FocusedControl() == &List_Characters) last_list_ = &List_Characters;
        if (FocusedControl() == &List_Saves) last_list_ = &List_Saves;
    };
    List_Characters.OnSelectionChange = [this] { List_CharactersSelectionChange(); };
    List_Saves.OnSelectionChange = [this] { List_SavesSelectionChange(); };
    List_Folders.OnSelectionChange = [this] { List_FoldersSelectionChange(); };
    Button_Folder.OnClick = [this] { Button_FolderClick(); };
    Button_Problems.OnClick = [this] { Button_ProblemsClick(); };
    Button_Stop.OnClick = [this] { Button_StopClick(); };
    Button_Rename.OnClick = [this] { Button_RenameClick(); };
    Button_Restore.OnClick = [this] { Button_RestoreClick(); };
    Button_Copies.OnClick = [this] { Button_CopiesClick(); };
    Button_Refresh.OnClick = [this] { Button_RefreshClick(); };
    Button_Close.OnClick = [this] { Button_CloseClick(); };
    Button_Order.OnClick = [this] { Button_OrderClick(); };
    Edit_Search.OnChange = [this] { Edit_SearchChange(); };
    List_Saves.OnContextPopup = [this](TPoint at) { List_SavesContextPopup(at); };
    OnClose = [this] { FormClose(); };
    last_list_ = &List_Characters;
    FormResize();
}

void TSavesForm::FormResize() {
    // The lists take what the window grows by; the rows under them keep to its bottom and
    // the buttons to its right. Smaller than designed, the controls are cut, not squeezed.
    const int w = std::max(ClientWidth, kLeastWidth), h = std::max(ClientHeight, kLeastHeight);
    const int characters = (w - 24) * 296 / 736, saves = 8 + characters + 8;
    // The folder after its caption as wide as the font draws it, up to the folder's button.
    const int folder =
        Label_Folder_Caption.Left +
        line_reach(*this, Label_Folder_Caption.Font, Label_Folder_Caption.Caption()) + 4;
    Label_Folder.SetBounds(folder, 12, w - 144 - folder, 14);
    Button_Folder.SetBounds(w - 136, 8, 128, 23);
    // The folders list as high as its rows; the search box under it, after its caption and
    // up to the order's button; and what is under them below.
    const int folders_height = std::max(
        kLeastFoldersHeight, 2 + kFolderRow * std::min(List_Folders.RowCount(), kMostFolderRows));
    List_Folders.SetBounds(8, 36, w - 16, folders_height);
    const int search_top = 36 + folders_height + 8;
    const int search =
        Label_Search.Left + line_reach(*this, Label_Search.Font, Label_Search.Caption()) + 6;
    Label_Search.SetBounds(8, search_top + 4, Label_Search.Width, Label_Search.Height);
    Edit_Search.SetBounds(search, search_top, w - 144 - search, 22);
    Button_Order.SetBounds(w - 136, search_top - 1, 128, 23);
    const int labels = search_top + 22 + 8, lists = labels + 18;
    Label_Characters.SetBounds(8, labels, 200, 14);
    Label_Saves.SetBounds(saves, labels, w - 8 - saves, 14);
    Label_Empty.SetBounds(24, lists + 16, w - 48, 64);
    List_Characters.SetBounds(8, lists, characters, h - 100 - lists);
    List_Saves.SetBounds(saves, lists, w - 8 - saves, h - 100 - lists);
    Label_Problems.SetBounds(8, h - 92, w - 160, 14);
    Button_Problems.SetBounds(w - 136, h - 96, 128, 23);
    Progress_Work.SetBounds(8, h - 64, w - 280, 16);
    Label_Work.SetBounds(w - 264, h - 63, 120, 14);
    Button_Stop.SetBounds(w - 136, h - 68, 128, 23);
    Button_Rename.SetBounds(8, h - 32, 136, 25);
    Button_Restore.SetBounds(152, h - 32, 136, 25);
    Button_Copies.SetBounds(296, h - 32, 64, 25);
    Button_Refresh.SetBounds(w - 232, h - 32, 108, 25);
    Button_Close.SetBounds(w - 116, h - 32, 108, 25);
}

TSavesForm::~TSavesForm() {
    // A close while the work runs ends it here: no file is begun after the one done.
    if (timer_ != 0) Application.backend().cancel_timer(timer_);
}

void TSavesForm::remember_between_runs() {
    remembers_ = true;
    const SavesWindowMemory memory = recall_saves_window();
    if (memory.place) {
        // Never below the least size; the screen's work area bounds it as the window opens.
        ClientWidth = std::max(memory.place->width, MinClientSize.width);
        ClientHeight = std::max(memory.place->height, MinClientSize.height);
        PlacedAt = TPoint{memory.place->left, memory.place->top};
        FormResize();
    }
    model_.Arrange(memory.order, model_.Search());
    if (!memory.folder.empty()) remembered_folder_ = memory.folder;
}

void TSavesForm::FormClose() {
    if (!remembers_) return;
    SavesWindowMemory memory;
    if (const std::optional<TRect> placed = Placement())
        memory.place = WindowPlace{placed->left, placed->top, placed->width, placed->height};
    memory.folder = model_.Folder();
    memory.order = model_.Order();
    // A window that cannot keep them starts at its defaults next time: nothing to tell.
    remember_saves_window(memory);
}

void TSavesForm::open_at_start(std::optional<std::string> folder) {
    found_ = find_save_folders(search_places()).folders;
    List_Folders.SetRowCount(int(found_.size()) + first_folder_row());
    FormResize();
    if (!folder) folder = remembered_folder_;
    if (!folder && found_.size() > 1) {
        open_all();
        return;
    }
    if (!folder && !found_.empty()) folder = found_.front().path;
    if (folder) {
        open_folder(*folder);
        return;
    }
    // Nothing to show: the one thing to do is to choose a folder.
    Label_Empty.SetCaption(kNoFolder);
    for (TControl* control : std::initializer_list<TControl*>{
             &List_Folders, &List_Characters, &List_Saves, &Edit_Search, &Button_Order})
        control->Enabled = false;
    ActiveControl = &Button_Folder;
    update_buttons();
}

void TSavesForm::open_folder(const std::string& folder) {
    Label_Empty.SetCaption("");
    for (TControl* control : std::initializer_list<TControl*>{
             &List_Folders, &List_Characters, &List_Saves, &Edit_Search, &Button_Order})
        control->Enabled = true;
    ActiveControl = nullptr;
    Label_Folder.SetCaption(folder);
    Label_Folder.Hint = folder;
    Choose_Folder.Directory = folder;
    // The folder shown is one of the choices, and the chosen one.
    std::size_t chosen = 0;
    while (chosen < found_.size() && found_[chosen].path != folder) ++chosen;
    if (chosen == found_.size()) {
        found_.push_back({folder, ""});
        List_Folders.SetRowCount(int(found_.size()) + first_folder_row());
        FormResize();
    }
    List_Folders.SetItemIndex(int(chosen) + first_folder_row());
    pictures_.Clear();
    folder_error_.reset();
    try {
        model_.Load(folder);
    } catch (const IoError& error) {
        model_.Clear();
        folder_error_ = error;
        fill_lists();
        // Its numbers are behind Подробнее….
        Label_Problems.SetCaption("Папку не удалось прочитать: " + player_reason(error));
        return;
    }
    fill_lists();
}

void TSavesForm::open_all() {
    Label_Empty.SetCaption("");
    for (TListBox* list : {&List_Folders, &List_Characters, &List_Saves}) list->Enabled = true;
    ActiveControl = nullptr;
    std::vector<SavesFolder> folders;
    std::string every;
    for (const FoundFolder& found : found_) {
        folders.push_back({found.path, found.stands_for});
        every += (every.empty() ? "" : "\n") + found.path;
    }
    Label_Folder.SetCaption(std::string(kAllFolders) + " (" + std::to_string(found_.size()) + ")");
    Label_Folder.Hint = every;
    List_Folders.SetItemIndex(0);
    pictures_.Clear();
    folder_error_.reset();
    model_.LoadAll(folders);
    fill_lists();
}

void TSavesForm::reopen() {
    if (model_.All())
        open_all();
    else if (!model_.Folder().empty())
        open_folder(model_.Folder());
}

void TSavesForm::fill_lists() {
    List_Characters.SetRowCount(int(model_.CharacterCount()));
    if (model_.CharacterCount() > 0) List_Characters.SetItemIndex(0);
    show_saves_of(List_Characters.ItemIndex());
    Label_Problems.SetCaption(problems_line(model_));
}

void TSavesForm::show_saves_of(int character) {
    List_Saves.SetRowCount(character < 0 ? 0 : int(model_.SavesOf(std::size_t(character)).size()));
    update_buttons();
}

const ListedSave* TSavesForm::current_save() const {
    const int character = List_Characters.ItemIndex(), row = List_Saves.ItemIndex();
    if (character < 0 || row < 0) return nullptr;
    return &model_.Save(model_.SavesOf(std::size_t(character))[std::size_t(row)]);
}

void TSavesForm::arrange(const SavesOrder& order) {
    // What was chosen, by name and path: the rows move.
    const int character = List_Characters.ItemIndex();
    const std::string name = character < 0 ? "" : model_.CharacterName(std::size_t(character));
    std::vector<std::string> chosen;
    if (character >= 0)
        for (int row : List_Saves.SelectedRows())
            chosen.push_back(
                model_.Save(model_.SavesOf(std::size_t(character))[std::size_t(row)]).path);
    const ListedSave* current = current_save();
    const std::string current_path = current ? current->path : "";

    model_.Arrange(order, Edit_Search.Text());
    List_Characters.SetRowCount(int(model_.CharacterCount()));
    int at = model_.CharacterCount() > 0 ? 0 : -1;
    for (std::size_t i = 0; i < model_.CharacterCount(); ++i)
        if (model_.CharacterName(i) == name) at = int(i);
    List_Characters.SetItemIndex(at);
    show_saves_of(at);
    if (at < 0 || model_.CharacterName(std::size_t(at)) != name) return;
    const std::vector<std::size_t>& saves = model_.SavesOf(std::size_t(at));
    for (std::size_t row = 0; row < saves.size(); ++row) {
        const std::string& path = model_.Save(saves[row]).path;
        if (path == current_path) List_Saves.SetItemIndex(int(row));
    }
    for (std::size_t row = 0; row < saves.size(); ++row) {
        const std::string& path = model_.Save(saves[row]).path;
        if (std::find(chosen.begin(), chosen.end(), path) != chosen.end())
            List_Saves.SetSelected(int(row), true);
    }
    update_buttons();
}

const ListedSave* TSavesForm::chosen_save() const {
    const int character = List_Characters.ItemIndex();
    const std::vector<int> rows = List_Saves.SelectedRows();
    if (character < 0 || rows.size() != 1) return nullptr;
    return &model_.Save(model_.SavesOf(std::size_t(character))[std::size_t(rows.front())]);
}

void TSavesForm::update_buttons() {
    const ListedSave* save = chosen_save();
    const bool folder = model_.IsOpen();
    const char* busy = Working() ? kWhileWorking : nullptr;
    const char* no_saves = !folder                        ? kChooseFolder
                           : model_.CharacterCount() == 0 ? kNoSaves
                                                          : nullptr;
    offer(Button_Rename, busy ? busy : no_saves);
    // The backups of the one save chosen: put back at once, or shown in their dialog.
    const char* no_backup = busy                    ? busy
                            : no_saves              ? no_saves
                            : !save                 ? kChooseOneSave
                            : save->backups.empty() ? kNoBackup
                                                    : nullptr;
    offer(Button_Restore, no_backup);
    offer(Button_Copies, no_backup);
    offer(Button_Refresh, busy ? busy : !folder ? kChooseFolder : nullptr);
    offer(Button_Folder, busy);
    offer(Button_Problems, folder_error_ || !model_.FolderErrors().empty() ||
                                   !model_.Unreadable().empty() || !model_.OtherGame().empty()
                               ? nullptr
                               : kAllRead);
    offer(Button_Stop, busy ? nullptr : kNothingRuns);
    offer(Button_Order, !folder ? kChooseFolder : nullptr);
}

void TSavesForm::FormKey(const TEvent& event, bool& handled) {
    if (event.type != TEvent::Type::Key) return;
    const bool ctrl_f =
        event.key == TKey::Char && event.shift == TShiftState{.ctrl = true} && event.text == "f";
    if ((ctrl_f || (event.key == TKey::F3 && event.shift.none())) && Edit_Search.Enabled) {
        handled = true;
        FocusControl(Edit_Search, true);
        return;
    }
    // Escape in a search box that holds something empties it; the next one closes the window.
    if (event.key == TKey::Escape && event.shift.none() && FocusedControl() == &Edit_Search &&
        !Edit_Search.Text().empty()) {
        handled = true;
        Edit_Search.SetCaption("");
        return;
    }
    if (!event.shift.none()) return;
    if (event.key == TKey::F2) {
        handled = true;
        Button_RenameClick();
    } else if (event.key == TKey::F5) {
        handled = true;
        Button_RefreshClick();
    }
}

void TSavesForm::List_CharactersSelectionChange() {
    show_saves_of(List_Characters.ItemIndex());
}

void TSavesForm::List_SavesSelectionChange() {
    update_buttons();
}

void TSavesForm::List_FoldersSelectionChange() {
    const int index = List_Folders.ItemIndex();
    if (index < 0 || Working()) return;
    if (index < first_folder_row()) {
        if (!model_.All()) open_all();
    } else if (found_[std::size_t(index - first_folder_row())].path != model_.Folder()) {
        open_folder(found_[std::size_t(index - first_folder_row())].path);
    }
}

void TSavesForm::Button_FolderClick() {
    if (Working()) return;
    if (Choose_Folder.Execute()) open_folder(Choose_Folder.Directory);
}

void TSavesForm::Button_ProblemsClick() {
    if (folder_error_) {
        show_saves_summary("Подробности",
                           Label_Folder.Caption() + ": " +
                               texts::io_error_sentence(*folder_error_, russian_words()));
        return;
    }
    const std::string text = problems_text(model_);
    if (!text.empty()) show_saves_summary("Файлы вне списка", text);
}

void TSavesForm::Button_StopClick() {
    if (batch_) batch_->stop();
}

void TSavesForm::Button_RenameClick() {
    if (Working()) return;
    const int character = List_Characters.ItemIndex();
    if (character < 0) return;
    const std::string old_name = model_.CharacterName(std::size_t(character));
    const std::vector<std::size_t>& saves = model_.SavesOf(std::size_t(character));
    std::vector<std::size_t> chosen;
    if (last_list_ == &List_Saves) {
        for (int row : List_Saves.SelectedRows()) chosen.push_back(saves[std::size_t(row)]);
        if (chosen.empty()) return;
    } else {
        // Every save of the character, those that the search hides too.
        chosen = model_.AllSavesOf(std::size_t(character));
    }
    rename(chosen, old_name);
}

void TSavesForm::rename(const std::vector<std::size_t>& saves, const std::string& old_name) {
    const std::optional<std::string> new_name = ask_new_name(old_name);
    if (!new_name || *new_name == old_name) return;
    if (!ask_saves_question("Переименование", rename_question(old_name, *new_name, model_, saves)))
        return;
    std::vector<std::string> paths, folders;
    for (std::size_t index : saves) paths.push_back(model_.Save(index).path);
    for (const auto& [folder, count] : folder_counts(model_, saves))
        folders.push_back(model_.Folders()[folder].path);
    if (!game_allows(folders, "Всё равно переименовать")) return;
    start_rename(paths, old_name, *new_name);
}

bool TSavesForm::game_allows(const std::vector<std::string>& folders, const std::string& anyway) {
    for (;;) {
        GameCheck check;
        for (const std::string& folder : folders) {
            check = check_game_running(folder);
            if (check.state != GameState::Not_Running) break;
        }
        if (check.state == GameState::Not_Running) return true;
        const char* caption =
            check.state == GameState::Running ? "Игра запущена" : "Запущена ли игра?";
        switch (ask_game_running(caption, game_running_text(check, anyway), anyway)) {
            case TSavesGameForm::Answer::Retry:
                continue;
            case TSavesGameForm::Answer::Anyway:
                return true;
            case TSavesGameForm::Answer::Cancel:
                return false;
        }
    }
}

void TSavesForm::start_rename(std::vector<std::string> paths, const std::string& old_name,
                              const std::string& new_name) {
    if (Working()) return;
    batch_ = std::make_unique<RenameBatch>(std::move(paths), old_name, new_name,
                                           WriteOptions{new_name.size() > old_name.size()});
    progress_shown_ = {};
    update_buttons();
    Progress_Work.SetRange(0, int(2 * batch_->size()));
    Progress_Work.SetPosition(0);
    schedule();
}

void TSavesForm::schedule() {
    timer_ = Application.backend().start_timer(0, [this] {
        timer_ = 0;
        Application.Guard([this] { step(); });
    });
}

void TSavesForm::step() {
    if (!batch_) return;
    const bool loading = batch_->loading();
    if (!loading && !batch_->renaming()) {
        finish();
        return;
    }
    const std::string& at_work = loading ? batch_->next_to_load() : batch_->next_to_rename().path;
    const auto now = std::chrono::steady_clock::now();
    if (now - progress_shown_ >= kProgressEvery) {
        progress_shown_ = now;
        Label_Work.SetCaption(file_name_of(at_work));
        Progress_Work.SetPosition(int(batch_->loaded_count() + batch_->visited_count()));
    }
    if (loading) {
        batch_->load_next();
    } else {
        // The question was put before the work began.
        static const AskSave yes = [](const SaveQuestion&) { return true; };
        batch_->rename_next(yes);
    }
    schedule();
}

void TSavesForm::finish() {
    const std::string summary = rename_summary(*batch_);
    const std::string details = rename_details(*batch_);
    const std::string new_name = batch_->new_name();
    batch_.reset();
    update_buttons();
    Progress_Work.SetPosition(0);
    Label_Work.SetCaption("");
    // What the files hold now, the renamed character chosen.
    reopen();
    for (std::size_t i = 0; i < model_.CharacterCount(); ++i)
        if (model_.CharacterName(i) == new_name) {
            List_Characters.SetItemIndex(int(i));
            break;
        }
    show_saves_of(List_Characters.ItemIndex());
    show_saves_summary("Итог", summary, details);
}

void TSavesForm::Button_RestoreClick() {
    const ListedSave* save = chosen_save();
    if (Working() || !save || save->backups.empty()) return;
    const std::string path = save->path, backup = save->backups.front().path;
    const RestoreResult result = restore_asking(path, backup, restore_allowed());
    if (result.end == RestoreEnd::Restored || result.end == RestoreEnd::Refused ||
        result.end == RestoreEnd::Failed)
        reopen();
}

void TSavesForm::Button_CopiesClick() {
    const ListedSave* save = chosen_save();
    if (Working() || !save || save->backups.empty()) return;
    const std::string path = save->path;
    if (!show_save_backups(path, restore_allowed())) return;
    reopen();
    choose_save(path);
}

RestoreAllowed TSavesForm::restore_allowed() {
    return [this](const std::string& folder) { return game_allows({folder}, kRestoreAnyway); };
}

void TSavesForm::choose_save(const std::string& path) {
    for (std::size_t character = 0; character < model_.CharacterCount(); ++character) {
        const std::vector<std::size_t>& saves = model_.SavesOf(character);
        for (std::size_t row = 0; row < saves.size(); ++row) {
            if (model_.Save(saves[row]).path != path) continue;
            List_Characters.SetItemIndex(int(character));
            show_saves_of(int(character));
            List_Saves.SetItemIndex(int(row));
            update_buttons();
            return;
        }
    }
}

void TSavesForm::Button_RefreshClick() {
    if (!Working()) reopen();
}

void TSavesForm::Button_CloseClick() {
    Close();
}

void TSavesForm::Button_OrderClick() {
    const SavesOrder now = model_.Order();
    const auto item = [&](const char* caption, bool in_use, bool reversed, SavesOrder then) {
        std::string text = caption;
        if (in_use && reversed) text += kReversed;
        return TMenuItem{text, true, in_use, [this, then] { arrange(then); }};
    };
    Menu_Order.Items = {
        item("Персонажи по &последнему сохранению", now.characters == CharacterOrder::Latest,
             now.characters_reversed, with_characters_by(now, CharacterOrder::Latest)),
        item("Персонажи по &имени", now.characters == CharacterOrder::Name, now.characters_reversed,
             with_characters_by(now, CharacterOrder::Name)),
        {"-", true, false, nullptr},
        item("Сохранения по &времени", now.saves == SaveOrder::Time, now.saves_reversed,
             with_saves_by(now, SaveOrder::Time)),
        item("Сохранения по &названию", now.saves == SaveOrder::Name, now.saves_reversed,
             with_saves_by(now, SaveOrder::Name)),
        item("Сохранения по &дням в игре", now.saves == SaveOrder::Days, now.saves_reversed,
             with_saves_by(now, SaveOrder::Days)),
    };
    // Under the button, as a drop-down.
    Menu_Order.Popup(*this, {Button_Order.Left, Button_Order.Top + Button_Order.Height});
}

void TSavesForm::Edit_SearchChange() {
    if (!model_.Folder().empty()) arrange(model_.Order());
}

void TSavesForm::List_SavesContextPopup(TPoint at) {
    const ListedSave* save = current_save();
    if (!save || Working()) return;
    Menu_Save.Items = {
        {"Открыть &папку", true, false, [this] { Menu_OpenFolderClick(); }},
        {"-", true, false, nullptr},
        {"&Переименовать…", Button_Rename.Enabled, false, [this] { Button_RenameClick(); }},
        {"&Копии…", Button_Copies.Enabled, false, [this] { Button_CopiesClick(); }},
        {"&Вернуть из копии…", Button_Restore.Enabled, false, [this] { Button_RestoreClick(); }},
    };
    // The saves list's own: its rename renames the saves chosen in it.
    last_list_ = &List_Saves;
    Menu_Save.Popup(*this, at);
}

void TSavesForm::Menu_OpenFolderClick() {
    const ListedSave* save = current_save();
    if (!save) return;
    if (!Application.backend().show_in_folder(where_file_lies(save->path, search_places())))
        show_saves_summary("Папка не открылась", kNoFileManager);
}

}  // namespace duduziv
