// The window program: the main window on this platform's backend, until it is closed, or the
// saves window in its place (--saves, or a folder); a save named on the command line is
// loaded as soon as the window is up; --help and --version print and open none.
#include "app/file_argument.h"
#include "app/window_options.h"
#include "forms/main.h"
#include "forms/program_icon.h"
#include "forms/saves.h"
#include "runtime/held_signals.h"
#include "toolkit/application.h"
#include "toolkit/backend.h"

#if defined(_WIN32)
#include "runtime/utf16.h"
#endif

#include <memory>

using namespace duduziv;

namespace {

// A failure to start (no window system, a picture that does not decode) is shown as the
// application shows any error, and the program ends with 1.
int run_window_program(const WindowStart& start) {
    std::unique_ptr<Backend> backend;
    const bool ran = Application.Guard([&] {
        backend = create_backend();
        Application.Initialize(*backend);
        Application.Id = DUDUZIV_APP_ID;
        Application.Icon = program_icon();
        if (start.saves) {
            // The saves window alone keeps its place, folder and order between runs.
            TSavesForm& saves = Application.CreateForm<TSavesForm>();
            saves.remember_between_runs();
            saves.open_at_start(start.path);
        } else {
            TMainForm& main_form = Application.CreateForm<TMainForm>();
            if (start.path) main_form.load_at_start(*start.path);
        }
        Application.Run();
    });
    Application.Guard([] { Application.Shutdown(); });
    return ran ? 0 : 1;
}

}  // namespace

#if defined(_WIN32)
// A GUI program (-mwindows) whose start-up code calls wmain (-municode): the command line as
// UTF-16, as Explorer's "Open with" and a drop on the program's icon pass the file.
int wmain(int argc, wchar_t** argv) {
    watch_signals();
    const std::optional<std::string> file = file_argument(argc, argv);
    const std::string first = argc > 1 ? wide_to_utf8(argv[1]) : "";
    if (auto done = window_options(first, file)) return *done;
    return run_window_program(window_start(first, file, file_argument(argc, argv, 2)));
}
#else
int main(int argc, char** argv) {
    // Before the toolkit starts its threads, which then hold a save's writing as this one does.
    watch_signals();
    const std::optional<std::string> file = file_argument(argc, argv);
    const std::string first = argc > 1 ? argv[1] : "";
    if (auto done = window_options(first, file)) return *done;
    return run_window_program(window_start(first, file, file_argument(argc, argv, 2)));
}
#endif
