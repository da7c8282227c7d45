// The input a form hands to its controls: the pointer, the wheel, keys and the focus, in one
// event that each control handles or leaves.
#pragma once

#include <string>

namespace duduziv {

// The keys the toolkit knows by name; a typed character comes as Char with its text.
enum class TKey {
    None,
    Enter,
    Escape,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Space,
    Delete,
    F2,
    F3,
    F5,
    F10,
    Menu,  // the key that calls up a context menu
    Char,
};

enum class TMouseButton { Left, Right, Middle };

// The modifier keys held with an event.
struct TShiftState {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool none() const { return !shift && !ctrl && !alt; }
    bool operator==(const TShiftState&) const = default;
};

struct TEvent {
    enum class Type {
        PointerDown,  // a button went down; clicks 2 for the second press of a double click
        PointerUp,
        PointerMove,
        PointerLeave,  // the pointer left the control or the window (a held button stays held)
        CaptureLost,   // another window took the input: no button is held any more
        Wheel,         // notches away from the user (negative: toward)
        Key,
        FocusIn,
        FocusOut,
    };
    Type type = Type::PointerMove;
    // The pointer, in the coordinates of whoever the event is given to: the form's client
    // area for the form, the control's own for a control.
    int x = 0, y = 0;
    TMouseButton button = TMouseButton::Left;
    int clicks = 1;
    TShiftState shift;
    int notches = 0;
    TKey key = TKey::None;
    std::string text;  // the typed character (UTF-8), for TKey::Char

    static TEvent pointer(Type type, int x, int y, TShiftState shift = {},
                          TMouseButton button = TMouseButton::Left, int clicks = 1) {
        TEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        e.shift = shift;
        e.button = button;
        e.clicks = clicks;
        return e;
    }
    static TEvent wheel(int x, int y, int notches, TShiftState shift = {}) {
        TEvent e = pointer(Type::Wheel, x, y, shift);
        e.notches = notches;
        return e;
    }
    static TEvent key_press(TKey key, TShiftState shift = {}, std::string text = {}) {
        TEvent e;
        e.type = Type::Key;
        e.key = key;
        e.shift = shift;
        e.text = std::move(text);
        return e;
    }
    static TEvent of(Type type) {
        TEvent e;
        e.type = type;
        return e;
    }
    bool is_pointer() const {
        return type == Type::PointerDown || type == Type::PointerUp || type == Type::PointerMove ||
               type == Type::Wheel;
    }
};

}  // namespace duduziv
