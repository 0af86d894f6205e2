#!/usr/bin/python3
"""Prints the accessible objects of the running program named in argv[1], one a line, indented
by depth, as "[role] name | description", reading them over AT-SPI as a screen reader does.
With TREE_AWAITS set, reads them again (for a while) until they hold that text."""
import os
import sys
import time

import pyatspi


def walk(node, depth, lines):
    lines.append("  " * depth + f"[{node.getRoleName()}] {node.name} | {node.description}")
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, lines)
    return lines


def dump(app):
    awaited = os.environ.get("TREE_AWAITS", "")
    for _ in range(100):
        text = "\n".join(walk(app, 0, []))
        if awaited in text:
            break
        time.sleep(0.1)
    print(text)


def main():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(100):
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == sys.argv[1] and app.childCount > 0:
                dump(app)
                return 0
        time.sleep(0.1)
    print(f"no application {sys.argv[1]} on the accessibility bus", file=sys.stderr)
    return 1


sys.exit(main())
