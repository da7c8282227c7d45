// Helpers of the Qt backend's window tests: the backend, widgets by name, grabs, screenshots,
// and steps run from inside a modal window's loop.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "toolkit/forms.h"
#include "toolkit/qt/qt_backend.h"

namespace duduziv::qt {

// The backend of this test program (made by its main).
QtBackend& test_backend();
// "offscreen", "xcb" or "wayland".
bool on_x11();
bool on_wayland();
// Why the Wayland tests have no compositor; empty when they have one.
const std::string& wayland_failure();

// Each test starts with the application initialised on the backend and ends with its forms
// destroyed.
class QtWindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

QWidget& form_widget(const TForm& form);
// The widget of a native child (edit box, push button), found by its control's name.
QWidget& control_widget(const TForm& form, const std::string& name);
// Where the control stands in its form's client area, found by its name.
QRect control_rect(const TForm& form, const std::string& name);
// A left click on the control's centre as the window system delivers it (system_click).
void click_control(const TForm& form, const std::string& name);
QPoint centre_of(const QWidget& widget);
// A left click on the widget's centre as the window system delivers it to its window (so a
// window blocked by a modal one does not get it).
void system_click(QWidget& widget);
// The widget as drawn on screen (its form's grab, cut to the widget).
QImage grab(const QWidget& widget);
// Saves a grab of the window as <build>/screenshots/<name>.png.
void save_screenshot(const QWidget& window, const std::string& name);

// The window is shown and active; on Wayland, where the compositor may never activate it,
// shown on the compositor's output.
bool is_up(const QWidget& window);

// Runs the step from within the next modal window's loop, once that window is up (is_up). Should
// the step leave the window open, it is closed after a while, failing the test.
void when_modal(std::function<void(QWidget& modal)> step);

// Drags the files onto the window (a QDragEnterEvent, then a QDropEvent at a point of its
// client area, through the window as the platform delivers them); true when the window took
// the drop. What the drop starts runs once the events are processed.
bool drop_files(QWidget& window, const std::vector<std::string>& paths);

// Types the text into the widget, one key press a character (Cyrillic too).
void type_text(QWidget& widget, const QString& text);

// Waits until the window is the active one.
bool wait_active(const QWidget& window);

}  // namespace duduziv::qt

// Points in failure messages as "(x, y)".
void PrintTo(const QPoint& point, std::ostream* out);
