// The saves window: every save of a folder, or of every folder found, by character, with its
// picture; a character renamed in all its saves, or the chosen saves, at once, a longer name
// too.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actions/rename_batch.h"
#include "actions/save_folders.h"
#include "actions/save_order.h"
#include "forms/picture_cache.h"
#include "forms/saves_backups.h"
#include "forms/saves_model.h"
#include "runtime/io_error.h"
#include "toolkit/bit_button.h"
#include "toolkit/controls.h"
#include "toolkit/forms.h"
#include "toolkit/list_box.h"
#include "toolkit/popup_menu.h"
#include "toolkit/progress_bar.h"

namespace duduziv {

class TSavesForm : public TForm {
  public:
    TSavesForm();
    ~TSavesForm() override;

    // In the order they are created and stacked, the first lowest.
    TLabel Label_Folder_Caption{*this, "Label_Folder_Caption"};
    TLabel Label_Folder{*this, "Label_Folder"};
    TBitBtn Button_Folder{*this, "Button_Folder"};
    TListBox List_Folders{*this, "List_Folders"};
    TLabel Label_Search{*this, "Label_Search"};
    TEdit Edit_Search{*this, "Edit_Search"};
    TBitBtn Button_Order{*this, "Button_Order"};
    TLabel Label_Characters{*this, "Label_Characters"};
    TLabel Label_Saves{*this, "Label_Saves"};
    TListBox List_Characters{*this, "List_Characters"};
    TListBox List_Saves{*this, "List_Saves"};
    TLabel Label_Empty{*this, "Label_Empty"};  // over the lists: what to do with no folder
    TLabel Label_Problems{*this, "Label_Problems"};
    TBitBtn Button_Problems{*this, "Button_Problems"};
    TProgressBar Progress_Work{*this, "Progress_Work"};
    TLabel Label_Work{*this, "Label_Work"};
    TBitBtn Button_Stop{*this, "Button_Stop"};
    TBitBtn Button_Rename{*this, "Button_Rename"};
    TBitBtn Button_Restore{*this, "Button_Restore"};
    TBitBtn Button_Copies{*this, "Button_Copies"};
    TBitBtn Button_Refresh{*this, "Button_Refresh"};
    TBitBtn Button_Close{*this, "Button_Close"};
    TFolderDialog Choose_Folder{"Choose_Folder"};
    TPopupMenu Menu_Order{"Menu_Order"};
    TPopupMenu Menu_Save{"Menu_Save"};

    void FormResize();
    void FormKey(const TEvent& event, bool& handled);
    void List_CharactersSelectionChange();
    void List_SavesSelectionChange();
    void List_FoldersSelectionChange();
    void Button_FolderClick();
    void Button_ProblemsClick();
    void Button_StopClick();
    void Button_RenameClick();
    void Button_RestoreClick();
    // The chosen save's backups in a dialog of their own; the lists read again after it.
    void Button_CopiesClick();
    void Button_RefreshClick();
    void Button_CloseClick();
    void Button_OrderClick();
    void Edit_SearchChange();
    void List_SavesContextPopup(TPoint at);
    void Menu_OpenFolderClick();
    void FormClose();

    // From now on the window starts where, as large and with the folder and order that it
    // last closed with (when those are still there), and keeps them when it closes.
    void remember_between_runs();

    // What the window shows when it comes up: the folder (UTF-8), or with none the one it
    // last showed, or else the saves folders found, all of them at once where there are
    // several.
    void open_at_start(std::optional<std::string> folder);
    // Shows the folder's saves (the lists emptied and filled again).
    void open_folder(const std::string& folder);
    // Shows the saves of every folder in the folders list at once.
    void open_all();

    // Renames the saves at `paths` from `old_name` to `new_name` (Windows-1251), one file a
    // step on the event loop, as after the dialog and the question; the summary at the end.
    void start_rename(std::vector<std::string> paths, const std::string& old_name,
                      const std::string& new_name);

    const SavesModel& Model() const { return model_; }
    bool Working() const { return batch_ != nullptr; }

  private:
    void fill_lists();
    // The model arranged by the order and the search box; the character and the saves chosen
    // stay chosen where they are still shown.
    void arrange(const SavesOrder& order);
    // The save of the saves list's current row, or null.
    const ListedSave* current_save() const;
    void show_saves_of(int character);
    // Chooses the save at `path` alone in the lists, where it is listed.
    void choose_save(const std::string& path);
    // The buttons that may act now: none of the work's while it runs, the restore for one
    // chosen save with a backup.
    void update_buttons();
    // The one save chosen in the saves list, or null.
    const ListedSave* chosen_save() const;
    void rename(const std::vector<std::size_t>& saves, const std::string& old_name);
    // Whether the work may begin in the folders: the game does not run in any, or the user,
    // warned, goes on (the button captioned `anyway`); Повторить looks again.
    bool game_allows(const std::vector<std::string>& folders, const std::string& anyway);
    // What is shown read again: the one folder, or every folder.
    void reopen();
    // The row of the folders list that stands for every folder, when there is one; the folder
    // of a row.
    bool has_all_row() const { return found_.size() > 1; }
    int first_folder_row() const { return has_all_row() ? 1 : 0; }
    // The same check before a backup is put back.
    RestoreAllowed restore_allowed();
    void step();
    void finish();
    void schedule();

    SavesModel model_;
    std::optional<IoError> folder_error_;  // the folder shown could not be read
    std::vector<FoundFolder> found_;
    PictureCache pictures_;
    std::unique_ptr<RenameBatch> batch_;
    int timer_ = 0;
    std::chrono::steady_clock::time_point progress_shown_;  // when the progress was last drawn
    TListBox* last_list_ = nullptr;                         // the list that last held the focus
    bool remembers_ = false;  // the window keeps its place, folder and order between runs
    std::optional<std::string> remembered_folder_;  // the folder it last showed, still there
};

}  // namespace duduziv
