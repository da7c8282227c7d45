// The whole rename through the main window as the user does it, written once and driven on
// every backend by its driver.
#pragma once

#include "driver.h"

namespace duduziv::test {

// The choose-file button and the file chosen in the system's dialog, the new-name button and
// a name typed at once into the dialog, "Готово", the save button and its question answered
// Yes: both places of the name hold the typed one, and nothing else of the file changed.
// The application is initialised on the driver's backend; its main form is made here.
void rename_through_the_main_window(Driver& driver);

// The same up to the save's question, which ends without an answer (the program told to quit
// while it is up): the question counts as answered No, and the file stays as it was.
void save_question_left_unanswered(Driver& driver);

}  // namespace duduziv::test
