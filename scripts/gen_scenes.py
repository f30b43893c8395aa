#!/usr/bin/env python3
"""Writes the scene files under scenes/ that are generated rather than hand-written.

Run from anywhere: python3 scripts/gen_scenes.py. The output is committed; the game never runs
this script.
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "scenegen"))
import menus  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenes")


def write(name, scene):
    path = os.path.join(ROOT, name)
    text = json.dumps(scene, indent=1)
    # Keep number lists (positions, colours, anchors) on one line.
    text = re.sub(r"\[\s*(-?[\d.e+-]+(?:,\s*-?[\d.e+-]+)*)\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    with open(path, "w") as f:
        f.write(text + "\n")


def main():
    for file_name, scene in menus.all_scenes():
        write(file_name, scene)
    build = {"scenes": [{"index": i, "name": n, "file": f} for i, (n, f) in enumerate(menus.BUILD)]}
    write("build.json", build)


if __name__ == "__main__":
    main()
