// One Duduziv at a time on a save: the lock each operation that writes it holds.
//
// Calling sequence
// ----------------
//
// An operation that writes a save:
//
//   1. Opens the save (for reading and writing to write it in place, for reading only where
//      a new file will take its place) and calls lock_save(file, path) before it looks at any
//      byte. A refusal there (Busy, Changed_Since_Load) is the operation's own: it writes
//      nothing and tells why.
//   2. Takes a SaveLease on the open file where another program's open of it is to be seen:
//      from here on a program that opens the save (the game saving) waits, for a moment, or
//      is told by broken() or end().
//   3. Reads and checks what it will change, writes, and checks again; path_names(path,
//      facts) tells whether the path still names the file that was read.
//   4. Ends the lease once the names are settled (end(); the destructor does it too), then
//      closes the file, which releases the lock.
//
// Errors: lock_save and path_names throw IoError where the system cannot tell (a lock call
// that fails, a link that cannot be followed); taking the lease throws IoError on a failing
// call too, but is no error where the system gives none (another owner's file, a file system
// without leases): held() is then false. Ending it never throws.
#pragma once

#include <optional>
#include <string>

#include "runtime/byte_file.h"
#include "savefile/refusal.h"

namespace duduziv {

// Takes the lock on the open `file` (held until it is closed) and then checks that `path`
// still names that file (a grow that held it meanwhile put another in its place): Busy when
// another Duduziv holds the lock, Changed_Since_Load when the path names another file now.
std::optional<Refusal> lock_save(ByteFile& file, const std::string& path);

// A lease on the open save for as long as it lives, where the system gives one: another
// program's open of the file (to write it, where the save is open here only to read) waits
// until it ends, and is seen. While another program has the file open (the game writing its
// save), it is asked for again for a moment, so that what that program writes comes before
// the checks.
class SaveLease {
  public:
    explicit SaveLease(ByteFile& save);
    ~SaveLease() { end(); }
    SaveLease(const SaveLease&) = delete;
    SaveLease& operator=(const SaveLease&) = delete;
    // Whether a lease was taken and has not been ended.
    bool held() const { return held_; }
    // Whether another program opened the save since the lease was taken (it may write it).
    bool broken() { return held_ ? save_.lease_broken() : broken_; }
    // Ends the lease (the other program's open goes on); whether it was broken before.
    bool end() {
        if (held_) broken_ = save_.drop_lease();
        held_ = false;
        return broken_;
    }

  private:
    ByteFile& save_;
    bool held_;
    bool broken_ = false;
};

// Whether the path, links followed, names the file with these facts.
bool path_names(const std::string& path, const FileFacts& facts);

}  // namespace duduziv
