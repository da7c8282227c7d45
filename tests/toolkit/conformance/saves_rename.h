// The whole rename through the saves window as the user does it, written once and driven on
// every backend by its driver.
#pragma once

#include "driver.h"

namespace duduziv::test {

// The saves window on a folder of three saves, two of them the first character's: F2 on the
// characters' list, which has the focus, a longer name typed at once over the offered one,
// "Готово", the question answered "Да", the summary closed. Both of that character's saves
// hold the new name in both places, rewritten with their originals kept as .bak, the other
// save is as it was, and the list shows the new name.
void rename_through_the_saves_window(Driver& driver);

// "Вернуть из копии…" on a backup that holds no save, and on one that is the save itself
// under another name: no question, only the summary, and the save and its folder as they were.
void refused_restores_through_the_saves_window(Driver& driver);

}  // namespace duduziv::test
