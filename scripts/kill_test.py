#!/usr/bin/env python3
"""Kills a store writer at random moments and checks that every commit it reported survived.

Each trial starts `store_writer write`, kills it with SIGKILL after a random delay (some
land while it opens the store, most in the middle of commits), then opens the store with
`store_writer check`, which must find at least the last reported commit and every key as that
commit left it. All trials share one store, so it grows and its log is checkpointed as in play.

  scripts/kill_test.py --writer build/store_writer --trials 1000 --seed 1
"""
import argparse
import os
import random
import signal
import subprocess
import sys
import tempfile
import time


def trial(writer, path, delay):
    proc = subprocess.Popen([writer, "write", path], stdout=subprocess.PIPE)
    time.sleep(delay)
    proc.send_signal(signal.SIGKILL)
    out, _ = proc.communicate()
    last = 0
    count = 0
    for line in out.decode().split("\n")[:-1]:  # only whole lines were reported
        if line.startswith("commit "):
            last = int(line.split()[1])
            count += 1
        else:
            return None, 0, "writer: " + line
    return last, count, None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--writer", required=True)
    ap.add_argument("--trials", type=int, default=200)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--max-delay", type=float, default=0.08, help="longest run before the kill, s")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    lost = corrupt = kept = commits = 0
    with tempfile.TemporaryDirectory(prefix="kill_test.") as tmp:
        path = os.path.join(tmp, "progress.db")
        reported = 0
        for i in range(args.trials):
            last, count, problem = trial(args.writer, path, rng.uniform(0, args.max_delay))
            if problem:
                print(f"trial {i + 1}: {problem}")
                corrupt += 1
                continue
            commits += count
            reported = max(reported, last)
            check = subprocess.run([args.writer, "check", path], capture_output=True, text=True).stdout.split("\n")
            money = int(check[0].split()[1]) if check[0].startswith("money ") else -1
            if any(l.startswith("report ") for l in check):
                kept += 1
            if money < reported:
                lost += 1
                print(f"trial {i + 1}: reported commit {reported}, the store holds {money}")
            if "ok" not in check:
                corrupt += 1
                print(f"trial {i + 1}: " + " | ".join(l for l in check if l))
            reported = max(reported, money)
        asides = len([n for n in os.listdir(tmp) if ".corrupt-" in n and not n.endswith(("-wal", "-shm"))])
    print(f"{args.trials} trials, {commits} reported commits: {lost} lost, {corrupt} corrupt, "
          f"{kept} opens reported damage ({asides} copies kept aside)")
    return 1 if lost or corrupt else 0


if __name__ == "__main__":
    sys.exit(main())
