// The program icon, decoded from the embedded icon file.
#include "forms/program_icon.h"

#include "resources/embedded.h"
#include "toolkit/pictures.h"

namespace duduziv {

Bitmap program_icon() {
    return decode_ico(embedded_file("duduziv.ico"));
}

}  // namespace duduziv
