#!/usr/bin/env python3
"""Sets each chapter stage's time limit from the test bot's time: a margin of 20 % on the limit.

Runs `stagerush --verify-stages`, writes scripts/scenegen/limits.json and rebuilds (the build
regenerates the scenes from it).
Usage: STAGERUSH_BIN=build/stagerush python3 scripts/calibrate_limits.py
"""
import json
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
MARGIN = 0.20


def main():
    exe = os.environ.get("STAGERUSH_BIN") or os.path.join(HERE, "..", "build", "stagerush")
    out = subprocess.run([exe, "--verify-stages"], capture_output=True, text=True).stdout
    times = {}
    for line in out.splitlines()[1:]:
        cols = line.split("\t")
        if len(cols) == 6 and cols[0].isdigit() and cols[3] != "-":
            times[int(cols[0])] = float(cols[3])
    if len(times) != 23:
        sys.exit("the verifier did not time every stage:\n" + out)
    limits = [math.ceil(times[n] / (1 - MARGIN)) for n in range(1, 24)]
    with open(os.path.join(HERE, "scenegen", "limits.json"), "w") as f:
        json.dump({"margin": MARGIN, "botSeconds": [times[n] for n in range(1, 24)], "limits": limits}, f, indent=1)
        f.write("\n")
    subprocess.run(["cmake", "--build", os.path.dirname(os.path.abspath(exe)), "--target", "scenes"], check=True)


if __name__ == "__main__":
    main()
