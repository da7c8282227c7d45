// The backups dialog's layout and handlers: the restore and the trash are the command line's,
// with their checks; the list is read again after each.
#include "forms/saves_backups.h"

#include <initializer_list>

#include "forms/layout.h"
#include "forms/saves_backups_words.h"
#include "forms/saves_message.h"
#include "forms/saves_words.h"
#include "forms/scope_exit.h"
#include "toolkit/application.h"

namespace duduziv {

namespace {

constexpr int kRowPicture = 48;
constexpr std::size_t kPicturesKept = 16;

// Why a button can do nothing now.
constexpr const char* kNoBackups = "У этого сохранения больше нет резервных копий.";
constexpr const char* kChooseOneBackup = "Выберите в списке одну копию.";
constexpr const char* kChooseBackups = "Выберите в списке копии, которые больше не нужны.";

void offer(TControl& button, const char* why_not) {
    button.Enabled = why_not == nullptr;
    button.Hint = why_not ? why_not : "";
}

}  // namespace

TSavesBackupsForm::TSavesBackupsForm()
    : TForm("SavesBackupsForm"), pictures_(kPicturesKept, [](const std::string& path) {
          return row_picture(path, kRowPicture);
      }) {
    Caption = "Резервные копии";
    ClientWidth = 520;
    ClientHeight = 345;
    BorderStyle = TBorderStyle::bsSingle;
    BorderIcons = TBorderIcons{.biSystemMenu = true};
    Position = TPosition::poMainFormCenter;
    Color = clBtnFace;
    const TFont font = layout::tahoma(11, clWindowText);
    Font = font;

    const layout::Row rows[] = {
        {Label_Save, {8, 8, 504, 14}, "", font},
        {List_Backups, {8, 28, 504, 272}, "", font},
        {Button_Restore, {8, 312, 96, 25}, "&Вернуть", font},
        {Button_Trash, {112, 312, 104, 25}, "В &корзину", font},
        {Button_Close, {416, 312, 96, 25}, "&Закрыть", font},
    };
    for (const auto& row : rows) layout::apply(row);
    // The save's name is cut to its box; its tip holds the whole path.
    Label_Save.AutoSize = false;
    for (TControl* control :
         std::initializer_list<TControl*>{&Label_Save, &Button_Restore, &Button_Trash})
        control->ShowHint = true;
    List_Backups.RowHeight = kRowPicture + 6;
    List_Backups.PictureSize = {kRowPicture, kRowPicture};
    List_Backups.MultiSelect = true;

    List_Backups.TabOrder = 0;
    Button_Restore.TabOrder = 1;
    Button_Trash.TabOrder = 2;
    Button_Close.TabOrder = 3;
    Button_Close.Cancel = true;
    ActiveControl = &List_Backups;

    List_Backups.OnGetRow = [this](int index, TListRow& row) {
        const ListedBackup& backup = backups_.backups[std::size_t(index)];
        const auto lines = backup_lines(backup);
        for (int i = 0; i < 3; ++i) row.Lines[i] = lines[std::size_t(i)];
        row.Picture = pictures_.Get(backup.path);
    };
    OnKey = [this](const TEvent& event) {
        bool handled = false;
        FormKey(event, handled);
        return handled;
    };
    List_Backups.OnSelectionChange = [this] { List_BackupsSelectionChange(); };
    Button_Restore.OnClick = [this] { Button_RestoreClick(); };
    Button_Trash.OnClick = [this] { Button_TrashClick(); };
    Button_Close.OnClick = [this] { Button_CloseClick(); };
    update_buttons();
}

void TSavesBackupsForm::SetSave(const std::string& path) {
    save_ = path;
    Label_Save.SetCaption("Копии сохранения «" + file_name_of(path) + "»:");
    Label_Save.Hint = path;
    list_backups();
}

void TSavesBackupsForm::list_backups() {
    backups_ = backups_of_save(save_);
    pictures_.Clear();
    List_Backups.SetRowCount(int(backups_.backups.size()));
    if (!backups_.backups.empty()) List_Backups.SetItemIndex(0);
    update_buttons();
}

std::vector<std::string> TSavesBackupsForm::chosen_paths() const {
    std::vector<std::string> paths;
    for (int row : List_Backups.SelectedRows())
        paths.push_back(backups_.backups[std::size_t(row)].path);
    return paths;
}

void TSavesBackupsForm::update_buttons() {
    const std::size_t chosen = List_Backups.SelectedRows().size();
    const bool none = backups_.backups.empty();
    offer(Button_Restore, none ? kNoBackups : chosen != 1 ? kChooseOneBackup : nullptr);
    offer(Button_Trash, none ? kNoBackups : chosen == 0 ? kChooseBackups : nullptr);
}

void TSavesBackupsForm::FormKey(const TEvent& event, bool& handled) {
    if (event.type != TEvent::Type::Key || !event.shift.none()) return;
    if (event.key == TKey::Delete && Button_Trash.Enabled.get()) {
        handled = true;
        Button_TrashClick();
    }
}

void TSavesBackupsForm::List_BackupsSelectionChange() {
    update_buttons();
}

void TSavesBackupsForm::Button_RestoreClick() {
    const std::vector<std::string> chosen = chosen_paths();
    if (chosen.size() != 1) return;
    const RestoreResult result = restore_asking(save_, chosen.front(), Restore_Allowed);
    if (result.end == RestoreEnd::Declined) return;
    Changed = Changed || result.end == RestoreEnd::Restored;
    list_backups();
}

void TSavesBackupsForm::Button_TrashClick() {
    const std::vector<std::string> chosen = chosen_paths();
    if (chosen.empty()) return;
    const TrashResult result = trash_backups(save_, chosen, [](const SaveBackups& listed) {
        return ask_saves_question("В корзину", trash_question(listed));
    });
    if (result.end == TrashEnd::Declined) return;
    Changed = Changed || !result.trashed.empty();
    list_backups();
    show_saves_summary("Итог", trash_summary(result), trash_details(result));
}

void TSavesBackupsForm::Button_CloseClick() {
    Close();
}

RestoreResult restore_asking(const std::string& save, const std::string& backup,
                             const RestoreAllowed& restore_allowed) {
    const RestoreResult result =
        restore_save(save, backup, [&](const ListedSave& now, const ListedSave& listed) {
            return ask_saves_question("Возврат из копии",
                                      restore_question(save, now.facts.player_name, listed.path,
                                                       listed.facts.player_name)) &&
                   (!restore_allowed || restore_allowed(folder_of(save)));
        });
    if (result.end != RestoreEnd::Declined)
        show_saves_summary("Итог", restore_summary(result), restore_details(result));
    return result;
}

bool show_save_backups(const std::string& path, const RestoreAllowed& restore_allowed) {
    TSavesBackupsForm& dialog = Application.CreateForm<TSavesBackupsForm>();
    ScopeExit destroy([&dialog] { Application.DestroyForm(dialog); });
    dialog.Restore_Allowed = restore_allowed;
    dialog.SetSave(path);
    dialog.ShowModal();
    return dialog.Changed;
}

}  // namespace duduziv
