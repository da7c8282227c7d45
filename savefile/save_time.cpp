// The modification time of a written save.
#include "savefile/save_time.h"

namespace duduziv {

void give_time(ByteFile& file, SaveTime rule, std::int64_t old_ns) {
    if (rule == SaveTime::Keep_Order) (void)file.set_modified(old_ns + kTimeStepNs);
}

}  // namespace duduziv
