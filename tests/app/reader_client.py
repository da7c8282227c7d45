# A screen reader's view of the running window program through AT-SPI, for
# window_program_reader_test.sh: prints the window's objects, checks what it is asked to, and
# presses a button or moves the focus as a reader does. Exit status 0 when every check held.
# Usage: reader_client.py tree CAPTION
#        reader_client.py press CAPTION BUTTON
#        reader_client.py focus CAPTION   (waits for a focus announcement after Tab)
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


def frame_of(caption, seconds=20):
    """The top-level object named by the caption, waited for."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            for top in app:
                if top is not None and top.name == caption:
                    return top
        time.sleep(0.2)
    sys.exit(f"no object named {caption!r} on the accessibility bus")


def walk(node, depth=0):
    yield depth, node
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


# The roles in the words the Windows client prints them in, so that one test reads both.
ROLE_WORDS = {
    pyatspi.ROLE_FRAME: "window",
    pyatspi.ROLE_DIALOG: "dialog",
    pyatspi.ROLE_PUSH_BUTTON: "button",
    pyatspi.ROLE_LABEL: "label",
    pyatspi.ROLE_STATIC: "label",
    pyatspi.ROLE_TEXT: "edit",
    pyatspi.ROLE_ENTRY: "edit",
    pyatspi.ROLE_LIST: "list",
    pyatspi.ROLE_LIST_ITEM: "list row",
    pyatspi.ROLE_SCROLL_BAR: "scroll bar",
    pyatspi.ROLE_PROGRESS_BAR: "progress bar",
    pyatspi.ROLE_IMAGE: "picture",
}


def print_tree(top):
    for depth, node in walk(top):
        line = "  " * depth + f'{ROLE_WORDS.get(node.getRole(), "other")}: "{node.name}"'
        states = node.getState()
        if states.contains(pyatspi.STATE_FOCUSED):
            line += " focused"
        if not states.contains(pyatspi.STATE_ENABLED):
            line += " disabled"
        if states.contains(pyatspi.STATE_SELECTED):
            line += " chosen"
        print(line)


def press(top, name):
    for _, node in walk(top):
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == name:
            action = node.queryAction()
            for i in range(action.nActions):
                if action.getName(i).lower() == "press":
                    action.doAction(i)
                    return
    sys.exit(f"no button {name!r} with a press action")


def focus_announced(top):
    """Tab in the window: the focus event names the object that took the focus."""
    heard = []

    def on_event(event):
        if event.detail1 == 1 and event.source is not None:
            heard.append(f"{event.source.getRoleName()}: {event.source.name}")
            pyatspi.Registry.stop()

    pyatspi.Registry.registerEventListener(on_event, "object:state-changed:focused")
    GLib.timeout_add(500, lambda: subprocess.run(["xdotool", "key", "Tab"]) and False)
    GLib.timeout_add(10000, lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    if not heard:
        sys.exit("no focus change was announced after Tab")
    print(heard[0])


def main():
    command, caption = sys.argv[1], sys.argv[2]
    top = frame_of(caption)
    if command == "tree":
        print_tree(top)
    elif command == "press":
        press(top, sys.argv[3])
    elif command == "focus":
        focus_announced(top)


main()
