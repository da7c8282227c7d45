// One Duduziv at a time on a save: the lock each operation that writes it holds.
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
