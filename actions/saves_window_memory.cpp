// The saves window's memory as the group "saves-window" of the program's settings.
#include "actions/saves_window_memory.h"

#include <charconv>
#include <vector>

#include "runtime/file_system.h"
#include "runtime/io_error.h"
#include "runtime/settings.h"

namespace duduziv {

namespace {

constexpr const char* kGroup = "saves-window";

// "left,top,width,height", each a whole number.
std::optional<WindowPlace> place_from_text(const std::string& text) {
    std::vector<int> numbers;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at < end && numbers.size() < 4) {
        int number = 0;
        const auto [next, error] = std::from_chars(at, end, number);
        if (error != std::errc()) return std::nullopt;
        numbers.push_back(number);
        at = next;
        if (at < end && *at++ != ',') return std::nullopt;
    }
    if (numbers.size() != 4 || at != end || text.back() == ',') return std::nullopt;
    if (numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
    return WindowPlace{numbers[0], numbers[1], numbers[2], numbers[3]};
}

}  // namespace

SavesWindowMemory recall_saves_window() {
    const SettingsGroup kept = current_settings().read(kGroup);
    SavesWindowMemory memory;
    if (const auto it = kept.find("place"); it != kept.end())
        memory.place = place_from_text(it->second);
    if (const auto it = kept.find("folder"); it != kept.end() && is_folder(it->second))
        memory.folder = it->second;
    if (const auto it = kept.find("order"); it != kept.end())
        memory.order = order_from_text(it->second).value_or(SavesOrder{});
    return memory;
}

bool remember_saves_window(const SavesWindowMemory& memory) {
    SettingsGroup values;
    if (memory.place) {
        const WindowPlace& p = *memory.place;
        values["place"] = std::to_string(p.left) + "," + std::to_string(p.top) + "," +
                          std::to_string(p.width) + "," + std::to_string(p.height);
    }
    values["folder"] = memory.folder;
    values["order"] = order_text(memory.order);
    return current_settings().write(kGroup, values);
}

}  // namespace duduziv
