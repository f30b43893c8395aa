#!/usr/bin/env python3
"""Sets the starting clocks of the five checkpoint races from the test bot's times, measured
with every clock lifted. The career clock of level k leaves the bot a share of its race time in
hand that shrinks with the level (half at level 0, 42 % at level 1, 20 % at level 10, 8 % at
level 15), over the clock the bot needed at its worst stretch: the clock counts from the
scene's start and a checkpoint adds its bonus on passing, so the lowest reading may come before
a checkpoint as well as at the finish. Each free layout gets a clock of its own, its time and a
third more (and the scene's one starting time, for a layout without, the slowest layout's).

It also keeps the player model's time on each course and the bot's and the model's on each
circuit, which the medal thresholds are set from (scenegen/medals.py).

Runs `stagerush --verify-races --untimed`, writes scripts/scenegen/clocks.json and rebuilds the
scenes from it. With --from FILE it reads a saved run of that command instead.
Usage: STAGERUSH_BIN=build/stagerush python3 scripts/calibrate_clocks.py [--from FILE]
"""
import json
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "scenegen"))
from environments import LEVELS  # noqa: E402

RELEASE = 4.5  # s from the scene's start to the cars' release


def share(level):
    return 0.5 if level == 0 else 0.45 - 0.025 * level


def clock(text):
    m, s = text.split(":")
    return int(m) * 60 + int(s)


def main():
    exe = os.environ.get("STAGERUSH_BIN") or os.path.join(HERE, "..", "build", "stagerush")
    clocks_file = os.path.join(HERE, "scenegen", "clocks.json")
    if len(sys.argv) == 3 and sys.argv[1] == "--from":
        with open(sys.argv[2]) as f:
            out = f.read()
    else:
        out = subprocess.run([exe, "--verify-races", "--untimed"], capture_output=True, text=True).stdout
    course, need, free, layouts, model, circuits = {}, {}, {}, {}, {}, {}
    for line in out.splitlines()[1:]:
        cols = line.split("\t")
        if len(cols) < 5 or cols[1] not in ("bot", "human") or cols[2] != "won":
            continue
        words = cols[0].split()
        seconds = float(cols[3].split()[0])
        n = int(words[1])
        if words[0] == "circuit":
            circuits.setdefault(str(n), {})["botSeconds" if cols[1] == "bot" else "humanSeconds"] = seconds
            continue
        if cols[1] == "human":
            if words[0] == "course":
                model[n] = seconds
            continue
        if words[0] not in ("course", "free"):
            continue
        # The first level the list runs on environment n: every clock is lifted, so any level
        # of the course times the same.
        if words[0] == "course" and int(words[3]) == n:
            # "0:58 left, lowest 0:41 of 1:10": the clock it took to get through the worst stretch.
            lowest, start = (clock(x) for x in cols[4].split("lowest ")[1].split(" of "))
            course[n], need[n] = seconds, start - lowest
        elif words[0] == "free":
            free[n] = max(free.get(n, 0), seconds)
            layouts.setdefault(n, {})[int(words[3])] = seconds
    if len(course) != 5 or len(free) != 5:
        sys.exit("the verifier did not time every course and layout:\n" + out)
    clocks = {}
    for n in range(1, 6):
        t = course[n]
        levels = [math.ceil(need[n] + share(k) * t) for k in range(0, LEVELS + 1)]
        clocks[str(n)] = {"botSeconds": t, "botNeeds": need[n], "level0": levels[0], "levels": levels[1:],
                          "free": math.ceil((RELEASE + free[n]) * 4 / 3),
                          "freeLayouts": [math.ceil((RELEASE + layouts[n][k]) * 4 / 3) for k in sorted(layouts[n])]}
        if n in model:
            clocks[str(n)]["humanSeconds"] = model[n]
    clocks["circuits"] = circuits
    with open(clocks_file, "w") as f:
        json.dump(clocks, f, indent=1)
        f.write("\n")
    subprocess.run(["cmake", "--build", os.path.dirname(os.path.abspath(exe)), "--target", "scenes"], check=True)


if __name__ == "__main__":
    main()
