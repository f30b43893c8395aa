#!/usr/bin/env python3
"""Writes the scene files under scenes/ that are generated rather than hand-written.

Run from anywhere: python3 scripts/gen_scenes.py. The output is committed; the game never runs
this script.
"""
import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "scenegen"))
import cars  # noqa: E402
import chapters  # noqa: E402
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


def available_types():
    """Component types the built game registers (build/stagerush --list-components)."""
    exe = os.environ.get("STAGERUSH_BIN") or os.path.join(ROOT, "..", "build", "stagerush")
    try:
        out = subprocess.run([exe, "--list-components"], capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return set()
    return {line.split()[0] for line in out.splitlines() if line.strip()}


def main():
    available = available_types()
    for file_name, template in cars.all_templates():
        write(file_name, template)
    needed = {"gameRally", "GameRallyChapterTwo", "Spawncar", "RoadBuilder", "RoadPlacer", "Camera", "TimeLeft",
              "CountDown", "RewindButton", "BoostButtonForCar", "DriveControls", "TriggerEvents"}
    have_cars = all(os.path.exists(os.path.join(ROOT, "templates", f"car{i}.json")) for i in range(1, 13))
    real = needed <= available and have_cars
    if not real:
        print("chapter scenes kept as fixtures: missing", sorted(needed - available),
              "" if have_cars else "and car templates", file=sys.stderr)
    for file_name, scene in menus.all_scenes():
        if real and file_name in ("race01.json", "race02.json"):
            continue
        write(file_name, scene)
    if real:
        write("race01.json", chapters.race01(available))
        write("race02.json", chapters.race02(available))
    build = {"scenes": [{"index": i, "name": n, "file": f} for i, (n, f) in enumerate(menus.BUILD)]}
    write("build.json", build)


if __name__ == "__main__":
    main()
