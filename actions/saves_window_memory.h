// What the saves window keeps between runs: where it stood and its size, the folder it showed
// and its order; what is gone or does not read as such is forgotten.
#pragma once

#include <optional>
#include <string>

#include "actions/save_order.h"

namespace duduziv {

// The window's outer top-left corner on the screen and its client area's size.
struct WindowPlace {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const WindowPlace&) const = default;
};

struct SavesWindowMemory {
    std::optional<WindowPlace> place;
    std::string folder;  // UTF-8; empty for none
    SavesOrder order;
    bool operator==(const SavesWindowMemory&) const = default;
};

// What the last run kept: a place of a positive size, a folder that is still there, an order
// it knows; the default for each of the others.
SavesWindowMemory recall_saves_window();

// Keeps it for the next run; false when it could not be kept.
bool remember_saves_window(const SavesWindowMemory& memory);

}  // namespace duduziv
