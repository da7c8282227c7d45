// Which of the window's texts tells which refusal.
#include "texts/window_texts.h"

namespace duduziv::texts {

const char* refusal_message(RefusalKind kind) {
    switch (kind) {
        case RefusalKind::Not_Loaded_From_This_File:
            return kNotLoadedFromThisFile;
        case RefusalKind::No_Second_Copy:
            return kNoSecondCopy;
        case RefusalKind::Overlaps_Tags:
            return kOverlapsTags;
        case RefusalKind::Not_Unique:
            return kNotUnique;
        case RefusalKind::Name_Makes_Tag:
            return kNameMakesTag;
        case RefusalKind::Changed_Since_Load:
            return kChangedSinceLoad;
        case RefusalKind::Name_Field_Elsewhere:
            return kNameFieldElsewhere;
        case RefusalKind::Player_Record_Other_Name:
            return kPlayerRecordOtherName;
        case RefusalKind::Rewrite_Not_Checked:
            return kRewriteNotChecked;
        case RefusalKind::Busy:
            return kBusy;
        // Only a grow meets these, and the window never grows a name.
        case RefusalKind::Broken_Chain:
        case RefusalKind::Owner_Not_Kept:
        case RefusalKind::Result_Too_Large:
        case RefusalKind::Extras_Not_Kept:
        case RefusalKind::Held_Open:
        // The saves window's restore tells it in the command line's sentence, translated.
        case RefusalKind::Backup_Broken_Chain:
            return nullptr;
    }
    return nullptr;
}

}  // namespace duduziv::texts
