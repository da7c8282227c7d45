// The main window: six picture buttons, the state labels, and the handlers that run a renaming.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/renaming.h"
#include "toolkit/controls.h"
#include "toolkit/forms.h"

namespace duduziv {

class TQueryForm;
class TAboutForm;

class TMainForm : public TForm {
  public:
    TMainForm();

    // In the order they are created and stacked, the first lowest.
    TImage Back_Image{*this, "Back_Image"};
    TLabel Label_Input{*this, "Label_Input"};
    TLabel Label_Filename{*this, "Label_Filename"};
    TSpeedButton SB_Choose_Name{*this, "SB_Choose_Name"};
    TLabel Label_Prev_Name{*this, "Label_Prev_Name"};
    TLabel Label_Old_Name{*this, "Label_Old_Name"};
    TSpeedButton SB_Save_Changes{*this, "SB_Save_Changes"};
    TLabel Label_Save_Changes{*this, "Label_Save_Changes"};
    TSpeedButton SB_Exit{*this, "SB_Exit"};
    TLabel Label_Exit{*this, "Label_Exit"};
    TLabel Label_Enter{*this, "Label_Enter"};
    TBevel Bevel_Up{*this, "Bevel_Up"};
    TBevel Bevel_Down{*this, "Bevel_Down"};
    TLabel Label_Note{*this, "Label_Note"};
    TLabel Label1{*this, "Label1"};
    TLabel Label2{*this, "Label2"};
    TSpeedButton SB_Rules{*this, "SB_Rules"};
    TSpeedButton SB_Author{*this, "SB_Author"};
    TSpeedButton SB_Choose_File{*this, "SB_Choose_File"};
    TOpenDialog Open_File{"Open_File"};

    void FormDropFiles(const std::vector<std::string>& files);
    void SB_ExitClick();
    void SB_Choose_FileClick();
    void FormActivate();
    void SB_Choose_NameClick();
    void SB_Save_ChangesClick();
    void SB_RulesClick();
    void SB_AuthorClick();

    // Loads the save at `path` (UTF-8) and shows the outcome as after a choice in the dialog
    // (also for a file dropped on the window):
    // the three labels, the outcome's box, the error's box, or nothing for a missing file.
    void load_save(const std::string& path);
    // Loads `path` as load_save() does when the window first comes up, after its first
    // activation has emptied the renaming state (at once if that has happened already).
    void load_at_start(std::string path);

  private:
    void load_start_file();

    std::optional<std::string> start_file_;
};

// The dialog and the about window while the handler that opened them shows them; else null.
extern TQueryForm* QueryForm;
extern TAboutForm* AboutForm;

// The rules of use that the help button shows.
extern const std::string_view kHelpText;

}  // namespace duduziv
