// The Qt window tests' entry point: the platform is chosen before the application is made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <QGuiApplication>

#include "qt_test_support.h"
#include "toolkit/application.h"

namespace duduziv::qt {

namespace {
QtBackend* g_backend = nullptr;
}

QtBackend& test_backend() {
    return *g_backend;
}

bool on_x11() {
    return QGuiApplication::platformName() == "xcb";
}

}  // namespace duduziv::qt

int main(int argc, char** argv) {
    using namespace duduziv;
    // The X tests need a display; without one they are skipped on the offscreen platform.
    const char* display = std::getenv("DISPLAY");
    const bool x11 = std::string(DUDUZIV_QT_PLATFORM) == "xcb" && display && *display;
    setenv("QT_QPA_PLATFORM", x11 ? "xcb" : "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    auto backend = std::make_unique<qt::QtBackend>();
    qt::g_backend = backend.get();
    const int result = RUN_ALL_TESTS();
    Application.Shutdown();
    qt::g_backend = nullptr;
    backend.reset();
    return result;
}
