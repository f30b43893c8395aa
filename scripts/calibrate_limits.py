#!/usr/bin/env python3
"""Sets each chapter stage's time limit from two drivers' times, measured with the limits lifted:
the test bot keeps a quarter of the limit in hand, and the player model (a driver with a
person's reactions and aim) at least 12 %. Both stay inside the bands `--verify-stages` checks
(bot 20-35 %, player model at least 5 %), so the check passes right after a calibration.

The two drivers' times it keeps there also set the medal thresholds (scenegen/medals.py).

Runs `stagerush --verify-stages --driver human --untimed`, writes scripts/scenegen/limits.json and
rebuilds the scenes from it.
Usage: STAGERUSH_BIN=build/stagerush python3 scripts/calibrate_limits.py
"""
import json
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "scenegen"))
from content import STAGES  # noqa: E402

BOT_MARGIN = 0.25       # the limit the bot's time alone would ask for
HUMAN_MARGIN = 0.12     # at least this much for the player model
BOT_MARGIN_MAX = 0.34   # never looser than this for the bot


def main():
    exe = os.environ.get("STAGERUSH_BIN") or os.path.join(HERE, "..", "build", "stagerush")
    out = subprocess.run([exe, "--verify-stages", "--driver", "human", "--untimed"],
                         capture_output=True, text=True).stdout
    bot, human = {}, {}
    for line in out.splitlines()[1:]:
        cols = line.split("\t")
        # stage, scene, limit, human time, margin, bot time, margin, result
        if len(cols) == 8 and cols[0].isdigit() and not cols[3].startswith("error"):
            human[int(cols[0])] = float(cols[3])
            bot[int(cols[0])] = float(cols[5])
    if len(bot) != STAGES:
        sys.exit("the verifier did not time every stage:\n" + out)
    limits = []
    for n in range(1, STAGES + 1):
        want = max(bot[n] / (1 - BOT_MARGIN), human[n] / (1 - HUMAN_MARGIN))
        most = bot[n] / (1 - BOT_MARGIN_MAX)
        if want > most:
            print(f"stage {n}: the player model ({human[n]:.1f} s) is too far behind the bot "
                  f"({bot[n]:.1f} s) for one limit to suit both", file=sys.stderr)
        limits.append(math.ceil(min(want, most)))
    with open(os.path.join(HERE, "scenegen", "limits.json"), "w") as f:
        json.dump({"botMargin": BOT_MARGIN, "humanMargin": HUMAN_MARGIN,
                   "botSeconds": [bot[n] for n in range(1, STAGES + 1)],
                   "humanSeconds": [human[n] for n in range(1, STAGES + 1)], "limits": limits}, f, indent=1)
        f.write("\n")
    subprocess.run(["cmake", "--build", os.path.dirname(os.path.abspath(exe)), "--target", "scenes"], check=True)


if __name__ == "__main__":
    main()
