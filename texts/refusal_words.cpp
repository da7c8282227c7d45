// The refusals in the window's words, in sentences for people, and as tokens.
#include "texts/refusal_words.h"

#include "runtime/io_error.h"
#include "texts/chain_words.h"
#include "texts/window_texts.h"

namespace duduziv::texts {

namespace {

std::string broken_chain(const Refusal& refusal, const Words& words) {
    return fill(words.tr("the file's records do not chain (the chain {where}), so it cannot be "
                         "rewritten for a longer name"),
                {{"where", describe_break(refusal.chain_break, words)}});
}

std::string backup_broken_chain(const Refusal& refusal, const Words& words) {
    return fill(words.tr("the backup's records do not chain (the chain {where}), so it is no save "
                         "the game could load: nothing restored"),
                {{"where", describe_break(refusal.chain_break, words)}});
}

// The refusals that only a grow meets, which the window has no words for.
std::string owner_not_kept(const Words& words) {
    return words.tr(
        "the save belongs to another user or group, which this user may not give the "
        "rewritten file, so it is not rewritten; grow it as the save's owner or as root");
}

std::string result_too_large(const Words& words) {
    return words.tr(
        "the rewritten file would be larger than 2147483647 bytes, the most that a save may "
        "hold to be loaded, so it is not rewritten");
}

std::string extras_not_kept(const Words& words) {
    return words.tr(
        "the save carries an access control list or extended attributes that the rewritten file "
        "cannot keep on this file system, so it is not rewritten");
}

// The system's own name for the code with which another program's hold refuses the replace.
std::string held_open(const Refusal& refusal, const Words& words) {
    const char* code =
        refusal.code == kLockViolation ? "ERROR_LOCK_VIOLATION" : "ERROR_SHARING_VIOLATION";
    return fill(words.tr("another program holds the file open ({code}), so the rewritten file "
                         "cannot take its place; close that program (the game, perhaps) and try "
                         "again: nothing written"),
                {{"code", code}});
}

}  // namespace

std::string refusal_message(const Refusal& refusal) {
    const Words english(Language::English);
    if (refusal.kind == RefusalKind::Broken_Chain) return broken_chain(refusal, english);
    if (refusal.kind == RefusalKind::Owner_Not_Kept) return owner_not_kept(english);
    if (refusal.kind == RefusalKind::Result_Too_Large) return result_too_large(english);
    if (refusal.kind == RefusalKind::Extras_Not_Kept) return extras_not_kept(english);
    if (refusal.kind == RefusalKind::Held_Open) return held_open(refusal, english);
    if (refusal.kind == RefusalKind::Backup_Broken_Chain)
        return backup_broken_chain(refusal, english);
    const char* text = refusal_message(refusal.kind);
    return text ? text : "";
}

std::string refusal_sentence(const Refusal& refusal, const Words& words) {
    switch (refusal.kind) {
        case RefusalKind::Not_Loaded_From_This_File:
            return words.tr("the name was not loaded from this file: run the command again");
        case RefusalKind::No_Second_Copy:
            return words.tr(
                "the second copy of the name was not found in the file, so it cannot be "
                "renamed safely: nothing written");
        case RefusalKind::Overlaps_Tags:
            return words.tr(
                "the name's places overlap the file's own tags, and writing there would "
                "damage it: nothing written");
        case RefusalKind::Not_Unique:
            return words.tr(
                "the name's bytes also stand inside other data before the player's record, "
                "so its second place is not sure: nothing written");
        case RefusalKind::Name_Makes_Tag:
            return words.tr(
                "the new name would form the tag \"SCRD\" before the name field, and the save "
                "could not be read again: choose another name");
        case RefusalKind::Changed_Since_Load:
            return words.tr(
                "the save was changed by another program since it was read: run the command "
                "again");
        case RefusalKind::Name_Field_Elsewhere:
            return words.tr(
                "the name was not found in the name field of the file's header, so the place "
                "to write it is not sure: nothing written");
        case RefusalKind::Player_Record_Other_Name:
            return words.tr(
                "the player's own record holds another name than the file's header (show "
                "prints both): nothing written");
        case RefusalKind::Broken_Chain:
            return fill(words.tr("{why}: choose a name no longer than the stored one"),
                        {{"why", broken_chain(refusal, words)}});
        case RefusalKind::Rewrite_Not_Checked:
            return words.tr(
                "the rewritten file did not read back as it was written: it was removed and "
                "the save is as it was; try again");
        case RefusalKind::Owner_Not_Kept:
            return owner_not_kept(words);
        case RefusalKind::Result_Too_Large:
            return result_too_large(words);
        case RefusalKind::Busy:
            return words.tr(
                "another Duduziv is at work on this file (a rename, a grow or a restore); try "
                "again once it is done: nothing written");
        case RefusalKind::Extras_Not_Kept:
            return extras_not_kept(words);
        case RefusalKind::Held_Open:
            return held_open(refusal, words);
        case RefusalKind::Backup_Broken_Chain:
            return backup_broken_chain(refusal, words);
    }
    return words.tr("the save refused to write: nothing written");
}

const char* refusal_token(RefusalKind kind) {
    switch (kind) {
        case RefusalKind::Not_Loaded_From_This_File:
            return "not_loaded_from_this_file";
        case RefusalKind::No_Second_Copy:
            return "no_second_copy";
        case RefusalKind::Overlaps_Tags:
            return "overlaps_tags";
        case RefusalKind::Not_Unique:
            return "not_unique";
        case RefusalKind::Name_Makes_Tag:
            return "name_makes_tag";
        case RefusalKind::Changed_Since_Load:
            return "changed_since_load";
        case RefusalKind::Name_Field_Elsewhere:
            return "name_field_elsewhere";
        case RefusalKind::Player_Record_Other_Name:
            return "player_record_other_name";
        case RefusalKind::Broken_Chain:
            return "broken_chain";
        case RefusalKind::Rewrite_Not_Checked:
            return "rewrite_not_checked";
        case RefusalKind::Owner_Not_Kept:
            return "owner_not_kept";
        case RefusalKind::Result_Too_Large:
            return "result_too_large";
        case RefusalKind::Busy:
            return "busy";
        case RefusalKind::Extras_Not_Kept:
            return "extras_not_kept";
        case RefusalKind::Held_Open:
            return "held_open";
        case RefusalKind::Backup_Broken_Chain:
            return "backup_broken_chain";
    }
    return "refused";
}

}  // namespace duduziv::texts
