#!/usr/bin/env python3
"""Kills a store writer at random moments and at its writes and syncs; checks every commit it reported.

Each trial starts `store_writer write`, which commits forever, and stops it one of these ways:
  random      SIGKILL after a random delay (some land while it opens the store, most mid-commit)
  write-kill  killed just before its Nth write to the store, its -wal or its -shm
  write-tear  killed after writing only half the bytes of its Nth write
  sync-kill   killed just before its Nth sync of those files
  sync-eio    its Nth sync fails with EIO once; it goes on and is killed a moment later
The faults at writes and syncs come from a preloaded shim (--faults, tests/tools/store_faults.c).
Then `store_writer check` opens the store as the next game would: it must find at least the last
reported commit, every key as that commit left it, and no damage: a crash is not damage. All
trials share one store, so it grows and its log is checkpointed and restarted as in play.

  scripts/kill_test.py --writer build/store_writer --faults build/libstore_faults.so --trials 600
"""
import argparse
import collections
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

KINDS = ["random", "write-kill", "write-tear", "sync-kill", "sync-eio"]


def run_writer(writer, path, env, delay):
    proc = subprocess.Popen([writer, "write", path], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    if delay is None:
        try:
            proc.wait(timeout=30)  # the shim kills it
        except subprocess.TimeoutExpired:
            pass
    else:
        time.sleep(delay)
    if proc.poll() is None:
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


def fault_env(base, path, kind, at):
    env = dict(base)
    env["LD_PRELOAD"] = base["STORE_FAULTS_LIB"]
    env["STORE_FAULTS_PATH"] = path
    env["STORE_FAULTS_KIND"] = kind
    env["STORE_FAULTS_AT"] = str(at)
    # A sanitizer build wants its runtime first; the shim only forwards to it.
    env["ASAN_OPTIONS"] = (base.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0").lstrip(":")
    return env


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--writer", required=True)
    ap.add_argument("--faults", help="the preloaded fault shim; without it only random kills run")
    ap.add_argument("--trials", type=int, default=600)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--max-delay", type=float, default=0.08, help="longest run before a random kill, s")
    ap.add_argument("--max-write", type=int, default=4000, help="highest write number a kill lands on")
    ap.add_argument("--keep", help="a folder for the store, left behind for a look afterwards")
    ap.add_argument("--max-sync", type=int, default=6, help="highest sync number a fault lands on")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    kinds = KINDS if args.faults else KINDS[:1]
    base = dict(os.environ)
    if args.faults:
        base["STORE_FAULTS_LIB"] = os.path.abspath(args.faults)
    kills = collections.Counter()
    damaged = collections.Counter()
    lost = corrupt = commits = 0
    with tempfile.TemporaryDirectory(prefix="kill_test.") as scratch:
        tmp = args.keep or scratch
        os.makedirs(tmp, exist_ok=True)
        path = os.path.join(tmp, "progress.db")
        real = os.path.realpath(path)
        reported = 0
        for i in range(args.trials):
            kind = kinds[i % len(kinds)]
            if kind == "random":
                env, delay = base, rng.uniform(0, args.max_delay)
            elif kind.startswith("write"):
                env, delay = fault_env(base, real, kind, rng.randint(1, args.max_write)), None
            elif kind == "sync-kill":
                env, delay = fault_env(base, real, kind, rng.randint(1, args.max_sync)), None
            else:
                env, delay = fault_env(base, real, kind, rng.randint(1, args.max_sync)), rng.uniform(0.05, 0.4)
            last, count, problem = run_writer(args.writer, path, env, delay)
            kills[kind] += 1
            if problem:
                print(f"trial {i + 1} ({kind}): {problem}")
                corrupt += 1
                continue
            commits += count
            reported = max(reported, last)
            check = subprocess.run([args.writer, "check", path], capture_output=True, text=True).stdout.split("\n")
            money = int(check[0].split()[1]) if check[0].startswith("money ") else -1
            reports = [l for l in check if l.startswith("report ")]
            if reports:
                damaged[kind] += 1
                print(f"trial {i + 1} ({kind}): {reports[0]}")
            if money < reported:
                lost += 1
                print(f"trial {i + 1} ({kind}): reported commit {reported}, the store holds {money}")
            if "ok" not in check:
                corrupt += 1
                print(f"trial {i + 1} ({kind}): " + " | ".join(l for l in check if l))
            reported = max(reported, money)
        asides = len([n for n in os.listdir(tmp) if ".corrupt-" in n and not n.endswith(("-wal", "-shm"))])
    by_kind = ", ".join(f"{k} {kills[k]}" for k in kinds)
    false_damage = sum(damaged.values())
    print(f"{args.trials} kills ({by_kind}), {commits} reported commits: {lost} lost, {corrupt} corrupt, "
          f"{false_damage} opens reported damage after a plain crash ({asides} copies kept aside)")
    for k in kinds:
        if damaged[k]:
            print(f"  damage reported after {k}: {damaged[k]}")
    return 1 if lost or corrupt or false_damage else 0


if __name__ == "__main__":
    sys.exit(main())
