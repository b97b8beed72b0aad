#!/usr/bin/python3
"""A small screen reader for the AT-SPI end-to-end test.

It finds the application named on the command line on the accessibility bus, prints its tree as one JSON line
({"tree": [...]}), and with "listen" moves the focus to the month grid and prints every focus it hears as
{"heard": name, "role": role}. It ends when its standard input closes, or after the time limit.
"""
import json
import sys

import pyatspi
from gi.repository import GLib

LIMIT_SECONDS = 120


def say(record):
    print(json.dumps(record, ensure_ascii=False), flush=True)


def find_application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name and app.childCount > 0:
            return app
    return None


def walk(node, depth, found):
    states = node.getState()
    item = {
        "role": node.getRoleName(),
        "name": node.name or "",
        "depth": depth,
        "focusable": states.contains(pyatspi.STATE_FOCUSABLE),
        "showing": states.contains(pyatspi.STATE_SHOWING),
        "children": node.childCount,
    }
    found.append(item)
    # A hidden subtree (a closed panel) is not what a listener meets.
    if depth < 12 and (item["showing"] or depth == 0):
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                walk(child, depth + 1, found)
    return found


def find_role(node, role):
    if node.getRoleName() == role:
        return node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            hit = find_role(child, role)
            if hit is not None:
                return hit
    return None


def main():
    name, listen = sys.argv[1], len(sys.argv) > 2 and sys.argv[2] == "listen"
    loop = GLib.MainLoop()
    state = {"tries": 0}

    def heard(event):
        if event.type.startswith("object:state-changed:focused") and event.detail1 != 1:
            return
        source = event.source
        if source is not None:
            say({"heard": source.name or "", "role": source.getRoleName()})

    def look():
        state["tries"] += 1
        app = find_application(name)
        if app is None:
            if state["tries"] > LIMIT_SECONDS * 4:
                say({"error": "no application " + name})
                loop.quit()
                return False
            return True
        say({"tree": walk(app, 0, [])})
        if listen:
            pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused")
            table = find_role(app, "table")
            if table is not None:
                table.queryComponent().grabFocus()
            say({"ready": table is not None})
        else:
            loop.quit()
        return False

    GLib.timeout_add(250, look)
    GLib.timeout_add_seconds(LIMIT_SECONDS, loop.quit)
    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_HUP | GLib.IO_IN, lambda *_: loop.quit() or False)
    loop.run()


if __name__ == "__main__":
    main()
