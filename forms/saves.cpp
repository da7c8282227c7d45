// The saves window's layout and handlers; the rename runs one file a step on the window's
// own event loop, so that the window stays alive and a stop takes effect between files.
#include "forms/saves.h"

#include <algorithm>
#include <chrono>
#include <initializer_list>

#include "actions/restore_save.h"
#include "forms/layout.h"
#include "forms/saves_message.h"
#include "forms/saves_name.h"
#include "forms/saves_words.h"
#include "runtime/cp1251.h"
#include "runtime/io_error.h"
#include "texts/error_words.h"
#include "texts/words.h"
#include "toolkit/application.h"
#include "toolkit/picture_scaling.h"
#include "toolkit/text_wrap.h"

namespace duduziv {

namespace {

// The rows' pictures, and how many the cache keeps: more than two lists show at once.
constexpr int kRowPicture = 48;
// The client size the layout is drawn for, and the least the window can be sized to: every
// control whole, the captions inside their buttons.
constexpr int kDesignedWidth = 760, kDesignedHeight = 540;
constexpr int kLeastWidth = 560, kLeastHeight = 400;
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

// Enabled, or disabled with the reason in its tip.
void offer(TControl& button, const char* why_not) {
    button.Enabled = why_not == nullptr;
    button.Hint = why_not ? why_not : "";
}

// Kept at the rows' size: the list then draws it as it is, and it takes a seventh of the room.
std::optional<Bitmap> read_picture(const std::string& path) {
    std::optional<Bitmap> picture = save_picture(read_save_picture(path), int(kPictureSide));
    if (picture) *picture = scaled_picture(*picture, kRowPicture, kRowPicture);
    return picture;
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
        {List_Folders, {8, 36, 744, 46}, "", font},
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
             &Button_Folder, &Button_Problems, &Button_Stop, &Button_Rename, &Button_Restore,
             &Button_Refresh, &Button_Close})
        button->ShowHint = true;
    Label_Folder.ShowHint = true;
    OnResize = [this] { FormResize(); };

    List_Folders.RowHeight = 20;
    List_Folders.Hint = "Папки с сохранениями";  // what a reader calls it; no tip shows
    for (TListBox* list : {&List_Characters, &List_Saves}) {
        list->RowHeight = kRowPicture + 6;
        list->PictureSize = {kRowPicture, kRowPicture};
    }
    List_Saves.MultiSelect = true;

    List_Characters.TabOrder = 0;
    List_Saves.TabOrder = 1;
    Button_Rename.TabOrder = 2;
    Button_Restore.TabOrder = 3;
    Button_Refresh.TabOrder = 4;
    Button_Close.TabOrder = 5;
    List_Folders.TabOrder = 6;
    Button_Folder.TabOrder = 7;
    Button_Problems.TabOrder = 8;
    Button_Stop.TabOrder = 9;
    Button_Close.Cancel = true;
    Choose_Folder.Title = "Папка с сохранениями";

    List_Folders.OnGetRow = [this](int index, TListRow& row) {
        const FoundFolder& folder = found_[std::size_t(index)];
        row.Lines[0] = folder.stands_for.empty()
                           ? folder.path
                           : folder.path + " (копия Windows для " + folder.stands_for + ")";
    };
    List_Characters.OnGetRow = [this](int index, TListRow& row) {
        const auto lines = character_lines(model_, std::size_t(index));
        for (int i = 0; i < 3; ++i) row.Lines[i] = lines[std::size_t(i)];
        row.Picture = pictures_.Get(model_.Save(model_.SavesOf(std::size_t(index)).front()).path);
    };
    List_Saves.OnGetRow = [this](int index, TListRow& row) {
        const int character = List_Characters.ItemIndex();
        if (character < 0) return;
        const ListedSave& save =
            model_.Save(model_.SavesOf(std::size_t(character))[std::size_t(index)]);
        const auto lines = save_lines(save);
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
    Button_Refresh.OnClick = [this] { Button_RefreshClick(); };
    Button_Close.OnClick = [this] { Button_CloseClick(); };
    last_list_ = &List_Characters;
    FormResize();
}

void TSavesForm::FormResize() {
    // The lists take what the window grows by; the rows under them keep to its bottom and
    // the buttons to its right. Smaller than designed, the controls are cut, not squeezed.
    const int w = std::max(ClientWidth, kLeastWidth), h = std::max(ClientHeight, kLeastHeight);
    const int characters = (w - 24) * 296 / 736, saves = 8 + characters + 8;
    // The folder after its caption as wide as the font draws it, up to the folder's button.
    const int folder = Label_Folder_Caption.Left +
                       line_reach(Label_Folder_Caption.Font, Label_Folder_Caption.Caption()) + 4;
    Label_Folder.SetBounds(folder, 12, w - 144 - folder, 14);
    Button_Folder.SetBounds(w - 136, 8, 128, 23);
    List_Folders.SetBounds(8, 36, w - 16, 46);
    Label_Saves.SetBounds(saves, 92, w - 8 - saves, 14);
    Label_Empty.SetBounds(24, 126, w - 48, 64);
    List_Characters.SetBounds(8, 110, characters, h - 210);
    List_Saves.SetBounds(saves, 110, w - 8 - saves, h - 210);
    Label_Problems.SetBounds(8, h - 92, w - 160, 14);
    Button_Problems.SetBounds(w - 136, h - 96, 128, 23);
    Progress_Work.SetBounds(8, h - 64, w - 280, 16);
    Label_Work.SetBounds(w - 264, h - 63, 120, 14);
    Button_Stop.SetBounds(w - 136, h - 68, 128, 23);
    Button_Rename.SetBounds(8, h - 32, 136, 25);
    Button_Restore.SetBounds(152, h - 32, 136, 25);
    Button_Refresh.SetBounds(w - 232, h - 32, 108, 25);
    Button_Close.SetBounds(w - 116, h - 32, 108, 25);
}

TSavesForm::~TSavesForm() {
    // A close while the work runs ends it here: no file is begun after the one done.
    if (timer_ != 0) Application.backend().cancel_timer(timer_);
}

void TSavesForm::open_at_start(std::optional<std::string> folder) {
    found_ = find_save_folders(search_places()).folders;
    List_Folders.SetRowCount(int(found_.size()));
    if (!folder && !found_.empty()) folder = found_.front().path;
    if (folder) {
        open_folder(*folder);
        return;
    }
    // Nothing to show: the one thing to do is to choose a folder.
    Label_Empty.SetCaption(kNoFolder);
    for (TListBox* list : {&List_Folders, &List_Characters, &List_Saves}) list->Enabled = false;
    ActiveControl = &Button_Folder;
    update_buttons();
}

void TSavesForm::open_folder(const std::string& folder) {
    Label_Empty.SetCaption("");
    for (TListBox* list : {&List_Folders, &List_Characters, &List_Saves}) list->Enabled = true;
    ActiveControl = nullptr;
    Label_Folder.SetCaption(folder);
    Label_Folder.Hint = folder;
    Choose_Folder.Directory = folder;
    // The folder shown is one of the choices, and the chosen one.
    std::size_t chosen = 0;
    while (chosen < found_.size() && found_[chosen].path != folder) ++chosen;
    if (chosen == found_.size()) {
        found_.push_back({folder, ""});
        List_Folders.SetRowCount(int(found_.size()));
    }
    List_Folders.SetItemIndex(int(chosen));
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

const ListedSave* TSavesForm::chosen_save() const {
    const int character = List_Characters.ItemIndex();
    const std::vector<int> rows = List_Saves.SelectedRows();
    if (character < 0 || rows.size() != 1) return nullptr;
    return &model_.Save(model_.SavesOf(std::size_t(character))[std::size_t(rows.front())]);
}

void TSavesForm::update_buttons() {
    const ListedSave* save = chosen_save();
    const bool folder = !model_.Folder().empty();
    const char* busy = Working() ? kWhileWorking : nullptr;
    const char* no_saves = !folder                        ? kChooseFolder
                           : model_.CharacterCount() == 0 ? kNoSaves
                                                          : nullptr;
    offer(Button_Rename, busy ? busy : no_saves);
    offer(Button_Restore, busy                    ? busy
                          : no_saves              ? no_saves
                          : !save                 ? kChooseOneSave
                          : save->backups.empty() ? kNoBackup
                                                  : nullptr);
    offer(Button_Refresh, busy ? busy : !folder ? kChooseFolder : nullptr);
    offer(Button_Folder, busy);
    offer(Button_Problems,
          folder_error_ || !model_.Unreadable().empty() || !model_.OtherGame().empty()
              ? nullptr
              : kAllRead);
    offer(Button_Stop, busy ? nullptr : kNothingRuns);
}

void TSavesForm::FormKey(const TEvent& event, bool& handled) {
    if (event.type != TEvent::Type::Key || !event.shift.none()) return;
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
    if (index >= 0 && !Working()) open_folder(found_[std::size_t(index)].path);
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
    std::vector<std::string> paths;
    if (last_list_ == &List_Saves) {
        const std::vector<std::size_t>& saves = model_.SavesOf(std::size_t(character));
        for (int row : List_Saves.SelectedRows())
            paths.push_back(model_.Save(saves[std::size_t(row)]).path);
        if (paths.empty()) return;
    } else {
        paths = model_.PathsOf(std::size_t(character));
    }
    rename(paths, old_name);
}

void TSavesForm::rename(const std::vector<std::string>& paths, const std::string& old_name) {
    const std::optional<std::string> new_name = ask_new_name(old_name);
    if (!new_name || *new_name == old_name) return;
    if (!ask_saves_question("Переименование", rename_question(old_name, *new_name, paths.size())))
        return;
    start_rename(paths, old_name, *new_name);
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
    open_folder(model_.Folder());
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
    const std::string path = save->path;
    const RestoreResult result = restore_save(
        path, save->backups.front().path, [&](const ListedSave& now, const ListedSave& backup) {
            return ask_saves_question("Возврат из копии",
                                      restore_question(path, now.facts.player_name, backup.path,
                                                       backup.facts.player_name));
        });
    if (result.end == RestoreEnd::Declined) return;
    if (result.end == RestoreEnd::Restored || result.end == RestoreEnd::Refused ||
        result.end == RestoreEnd::Failed)
        open_folder(model_.Folder());
    show_saves_summary("Итог", restore_summary(result), restore_details(result));
}

void TSavesForm::Button_RefreshClick() {
    if (!Working() && !model_.Folder().empty()) open_folder(model_.Folder());
}

void TSavesForm::Button_CloseClick() {
    Close();
}

}  // namespace duduziv
