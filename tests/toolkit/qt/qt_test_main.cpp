// The Qt window tests' entry point: the platform is chosen before the application is made; the
// Wayland tests start their own compositor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <QGuiApplication>

#include "qt_test_support.h"
#include "toolkit/application.h"
#include "watchdog.h"
#include "weston_session.h"
#include "xvfb_session.h"

namespace duduziv::qt {

namespace {
QtBackend* g_backend = nullptr;
std::string g_wayland_failure;
}  // namespace

QtBackend& test_backend() {
    return *g_backend;
}

bool on_x11() {
    return QGuiApplication::platformName() == "xcb";
}

bool on_wayland() {
    return QGuiApplication::platformName() == "wayland";
}

const std::string& wayland_failure() {
    return g_wayland_failure;
}

}  // namespace duduziv::qt

int main(int argc, char** argv) {
    using namespace duduziv;
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests opens no window and starts no compositor.
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    const std::string platform = DUDUZIV_QT_PLATFORM;
    std::unique_ptr<qt::WestonSession> weston;
    std::unique_ptr<qt::XvfbSession> xvfb;
    if (platform == "wayland") {
        // Its own runtime folder and socket: no desktop session of the user's is touched.
        weston = std::make_unique<qt::WestonSession>();
        qt::g_wayland_failure = weston->failure();
        if (weston->running()) {
            setenv("XDG_RUNTIME_DIR", weston->runtime_dir().c_str(), 1);
            setenv("WAYLAND_DISPLAY", weston->display().c_str(), 1);
            // Offscreen when Qt has no wayland platform: the tests then say so.
            setenv("QT_QPA_PLATFORM", "wayland;offscreen", 1);
            // Qt 6.4's Wayland text input reaches for the seat's input device, which a headless
            // compositor has none of, when an edit box draws its cursor: no input method.
            setenv("QT_IM_MODULE", "none", 1);
#if defined(__SANITIZE_ADDRESS__)
            // Qt's plugin of client-side window frames leaks a little and is unloaded before
            // the leak check, where no suppression can name it.
            setenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1", 1);
#endif
        } else {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
        // No wait on the compositor may hang the run: past a minute a test fails, saying what
        // it waited for, and the compositor goes with the program.
        qt::WestonSession* compositor = weston.get();
        qt::start_watchdog(60, [compositor] { compositor->kill_now(); });
    } else if (platform == "xcb") {
        // A display of the program's own, that no other program's windows share; without
        // Xvfb, the one given, else the tests are skipped on the offscreen platform.
        xvfb = std::make_unique<qt::XvfbSession>();
        if (xvfb->running()) setenv("DISPLAY", xvfb->display().c_str(), 1);
        const char* display = std::getenv("DISPLAY");
        setenv("QT_QPA_PLATFORM", display && *display ? "xcb" : "offscreen", 1);
    } else {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    auto backend = std::make_unique<qt::QtBackend>();
    qt::g_backend = backend.get();
    const int result = RUN_ALL_TESTS();
    // A hang from here on is the program's end, not the last test's last wait.
    qt::waiting_for("the program's end after its last test: the windows, Qt and the compositor "
                    "let go");
    Application.Shutdown();
    qt::g_backend = nullptr;
    backend.reset();
    return result;
}
