// The replace step of a rewrite: a new file beside the save, flushed and checked, put in its
// place in one step, the save kept as the backup; for the grow and for a restore alike.
//
// Calling sequence
// ----------------
//
//   1. The caller opens the save and holds it locked (lock_save in savefile/save_lock.h) from
//      before its first read to the end; it checks what it needs of the save (its chain, its
//      size) and takes its facts.
//   2. It fills a NewContent: `write` puts the new file's bytes, `reads_back` checks them once
//      flushed, `save_unchanged` tells whether the save still holds what was read.
//   3. It calls put_in_place(path, save, facts, content), which makes the new file (without a
//      name where the file system can), gives it the save's owner and what the save carries,
//      has it written and read back, checks the save, and then replaces it in the one way the
//      system has:
//        - Windows: one call that keeps the save's attributes and moves it to the backup name;
//        - POSIX, an exchange: the save gets a second name (the backup), the two names are
//          swapped in one step, and the new file's old name is removed;
//        - POSIX without an exchange (vfat, exFAT, some FUSE file systems): the same backup,
//          then the new file renamed over the save.
//      After the replace the save is checked once more; written meanwhile, it goes back.
//   4. The caller closes the save (only read: nothing to flush) and tells the outcome: the
//      backup's name and the save's other names; and, whatever the outcome, the leftovers of
//      an earlier run (leftovers_beside, looked for before anything is made).
//
// Errors: a refusal (PutOutcome::refusal) and an IoError alike leave the save as it was, byte
// for byte, under its name, and nothing of this run beside it. The refusals are
// Changed_Since_Load (another program wrote the save or put another file at its path), Held_Open
// (Windows: another program holds it so that it cannot be replaced), Owner_Not_Kept,
// Extras_Not_Kept and Rewrite_Not_Checked; IoError is any failing call, the first one told.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/byte_file.h"
#include "savefile/refusal.h"
#include "savefile/save_time.h"

namespace duduziv {

// What the new file holds, and the checks around it; each throws IoError on a failing call.
struct NewContent {
    // Writes the new file's bytes into `out` (open, empty, positioned at 0). `by_bytes`:
    // whether the save's bytes are to be told apart afterwards (no lease on the save tells
    // of another program's writes), so what is copied is remembered as it goes. False where
    // the save ended before what it was to copy from it: another program cut it short since
    // it was checked (the game saving again), which is no damage.
    std::function<bool(ByteFile& out, bool by_bytes)> write;
    // Whether `out`, written and flushed, reads back as it was meant to.
    std::function<bool(ByteFile& out)> reads_back;
    // Whether the save (open, as the caller holds it) still holds exactly what was copied
    // from it: its size and the places that change, and, `by_bytes`, every byte (where a
    // lease held since before the copy is whole, no other program has opened the save to
    // write it, and reading it all again tells nothing more). Asked before the replace and
    // after it (when the new file is at the path, and another program may be writing it).
    std::function<bool(bool by_bytes)> save_unchanged;
    // The new file's time, given it once it is written and before it is flushed: `time`
    // from `time_from` (the save's for a grow, the backup's for a restore).
    SaveTime time = SaveTime::Keep_Order;
    std::int64_t time_from = 0;
};

struct PutOutcome {
    std::optional<Refusal> refusal;  // why the save was left in place; none when replaced
    std::string backup;              // replaced: the path the old file lives on at (UTF-8)
    std::uint32_t other_names = 0;   // the save's other names (hard links), which keep it
};

// Puts a new file with `content` in the place of the save at `path` (links resolved), which
// `save` holds open for reading and writing and locked (lock_save) since it was read, with
// the facts `read`. The new file gets the save's owner and group (Owner_Not_Kept when this
// user may not give them), its permissions, access control list and extended attributes
// (Extras_Not_Kept where the new file's file system cannot hold them), all before it is
// written. Another program that wrote the save, or put another file at the path, meanwhile
// (found before the replace, or after it, in which case the replace is undone) refuses it as
// Changed_Since_Load, the path then holding that program's file; one that holds the file open
// so that it cannot be replaced (Windows) as Held_Open. A refusal or a failure leaves the save
// as it was and nothing of ours beside it. The backup keeps the save's modification time.
PutOutcome put_in_place(const std::string& path, ByteFile& save, const FileFacts& read,
                        const NewContent& content);

// The files "X.tmp", "X.1.tmp", ... that stand beside the save at `path`: an earlier run's new
// files, left where it was ended before it could remove them.
std::vector<std::string> leftovers_beside(const std::string& path);

// "X.ess.bak", then "X.ess.1.bak", "X.ess.2.bak", ... (n = 0, 1, 2, ...).
std::string numbered(const std::string& path, int n, const char* suffix);

}  // namespace duduziv
