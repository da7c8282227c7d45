// Why a save writes nothing: the kind of refusal and the facts that the faces tell it with.
#pragma once

#include <cstdint>
#include <optional>

#include "savefile/record_chain.h"

namespace duduziv {

// New kinds go at the end; the faces' switches name every kind.
enum class RefusalKind : std::uint8_t {
    Not_Loaded_From_This_File,  // no load of this file ran to its end
    No_Second_Copy,             // without a chain: the load found no copy of the name
    Overlaps_Tags,              // without a chain: a place overlaps "TES3" or "SCRD"
    Not_Unique,                 // without a chain: the copy stands in no name record
    Name_Makes_Tag,             // the new name would put "SCRD" into the name field
    Changed_Since_Load,         // the file's size or a place's bytes are not as the load left them
    Name_Field_Elsewhere,       // the chain's name field is not where the load found the name
    Player_Record_Other_Name,   // the player's FNAM holds no name that is ours
    Broken_Chain,               // a longer name needs the records to chain: facts in chain_break
    Rewrite_Not_Checked,        // the rewritten file did not read back as written
    Owner_Not_Kept,             // this user may not give the new file the save's owner and group
    Result_Too_Large,           // the rewritten file would be larger than a load reads
    Busy,                       // another Duduziv is at work on the file
    Extras_Not_Kept,            // the new file's file system cannot hold the save's ACL or xattrs
    Held_Open,                  // another program holds the file open so it cannot be replaced
    Backup_Broken_Chain,        // a restore: the backup's records do not chain (chain_break)
};

struct Refusal {
    RefusalKind kind;
    ChainBreak chain_break = {};  // Broken_Chain, Backup_Broken_Chain: where the chain breaks
                                  // and why
    int code = 0;                 // Held_Open: the system's code (a sharing or lock violation)

    bool operator==(const Refusal&) const = default;
};

}  // namespace duduziv
