// The three windows' layouts as their tables give them: window settings and every control's
// name, kind, bounds, text, font, hint and tab order, in declared order. The form tests check
// the forms against them; the window tests check what each backend makes of them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/types.h"

namespace duduziv::test {

inline const TFont kSans{"MS Sans Serif", 11, clWindowText};
inline const TFont kRow{"Tahoma", 13, clYellow};
inline const TFont kNote{"Tahoma", 12, clYellow};
inline const TFont kWhiteRow{"Tahoma", 13, clWhite};

struct LayoutRow {
    const char* name;
    ControlKind kind;
    int left, top, width, height;
    const char* text;
    std::optional<TFont> font;  // for the controls that show text
    const char* hint;           // shown when not empty
    int tab_order = -1;
    // The program shows a text of its own there, so the layout's width is not its text's.
    bool own_text = false;
};

struct LayoutWindow {
    const char* caption;
    int width, height;
    TBorderIcons icons;
    TPosition position;
    TColor color;
};

struct Layout {
    LayoutWindow window;
    std::vector<LayoutRow> rows;
};

const Layout& main_window_layout();
const Layout& new_name_dialog_layout();
const Layout& about_window_layout();

}  // namespace duduziv::test
