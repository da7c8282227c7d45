// The saves window's dialog of one save's backups: each with its picture and what it holds,
// newest first; the one chosen put back, the ones chosen moved into the trash.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "actions/backups.h"
#include "actions/restore_save.h"
#include "forms/picture_cache.h"
#include "toolkit/bit_button.h"
#include "toolkit/controls.h"
#include "toolkit/forms.h"
#include "toolkit/list_box.h"

namespace duduziv {

// Whether a restore may go on in the folder, the game closed there or the player, warned,
// going on: the saves window's own check.
using RestoreAllowed = std::function<bool(const std::string& folder)>;

class TSavesBackupsForm : public TForm {
  public:
    TSavesBackupsForm();

    // In the order they are created and stacked, the first lowest.
    TLabel Label_Save{*this, "Label_Save"};
    TListBox List_Backups{*this, "List_Backups"};
    TBitBtn Button_Restore{*this, "Button_Restore"};
    TBitBtn Button_Trash{*this, "Button_Trash"};
    TBitBtn Button_Close{*this, "Button_Close"};

    // Set before the showing: the save whose backups are listed, and the check of the game
    // before a restore.
    void SetSave(const std::string& path);
    RestoreAllowed Restore_Allowed;
    // After it: a file was put back or moved, so the saves window reads its folder again.
    bool Changed = false;

    const SaveBackups& Backups() const { return backups_; }

    void FormKey(const TEvent& event, bool& handled);
    void List_BackupsSelectionChange();
    void Button_RestoreClick();
    void Button_TrashClick();
    void Button_CloseClick();

  private:
    // Reads the save's backups again, the newest chosen.
    void list_backups();
    // Restore for one chosen backup, the trash for one or more.
    void update_buttons();
    std::vector<std::string> chosen_paths() const;

    std::string save_;
    SaveBackups backups_;
    PictureCache pictures_;
};

// Puts `backup` back in the place of `save` as the saves window does it: the question naming
// both files and their characters, then the game's check; what came of it shown unless the
// player said no.
RestoreResult restore_asking(const std::string& save, const std::string& backup,
                             const RestoreAllowed& restore_allowed);

// Shows the dialog modally for the save at `path`: whether a file changed meanwhile.
bool show_save_backups(const std::string& path, const RestoreAllowed& restore_allowed);

}  // namespace duduziv
