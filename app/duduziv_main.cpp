// The window program: the main window on this platform's backend, until it is closed.
#include "forms/main.h"
#include "forms/program_icon.h"
#include "toolkit/application.h"
#include "toolkit/backend.h"

using namespace duduziv;

// No command line is read. On Windows this is a GUI program linked with -mwindows, whose
// start-up code still calls main.
int main() {
    auto backend = create_backend();
    Application.Initialize(*backend);
    Application.Icon = program_icon();
    Application.CreateForm<TMainForm>();
    Application.Run();
    return 0;
}
