#!/usr/bin/env python3
"""Where a windowed race's resident memory goes: runs one race the way `--bench race` does,
samples /proc/PID/smaps every 20 ms and prints, for the sample with the most resident memory,
the resident megabytes of each kind of mapping.

Usage (from the repository, with a display):
  xvfb-run -a -s "-screen 0 1280x720x24" scripts/memory_split.py [--seconds 5] [-- GAME ARGS]
GAME ARGS go to the game after the benchmark's own, e.g. `-- --quality 0`.
"""
import argparse
import collections
import os
import re
import subprocess
import sys
import time

KINDS = [
    ('Mesa: LLVM code', lambda n, p: 'libLLVM' in n and 'x' in p),
    ('Mesa: LLVM relocated data', lambda n, p: 'libLLVM' in n),
    ('Mesa: llvmpipe driver', lambda n, p: 'swrast_dri' in n or 'libgallium' in n),
    ('Mesa: other (z3, GLX, glapi)', lambda n, p: any(k in n for k in ('libz3', 'libGLX', 'libglapi', 'libGL.so'))),
    ('X shared-memory image', lambda n, p: n.startswith('/SYSV')),
    ('heap (brk)', lambda n, p: n == '[heap]'),
    ('anonymous mappings', lambda n, p: n == ''),
    ('the game binary', lambda n, p: n.endswith('/stagerush')),
    ('other libraries and files', lambda n, p: True),
]


def kind_of(name, perms):
    for label, test in KINDS:
        if test(name, perms):
            return label
    return KINDS[-1][0]


def sample(pid):
    split = collections.Counter()
    kind = None
    try:
        with open(f'/proc/{pid}/smaps') as f:
            for line in f:
                if re.match(r'^[0-9a-f]+-[0-9a-f]+ ', line):
                    fields = line.split(None, 5)
                    kind = kind_of(fields[5].strip() if len(fields) > 5 else '', fields[1])
                elif line.startswith('Rss:'):
                    split[kind] += int(line.split()[1])
        with open(f'/proc/{pid}/status') as f:
            threads = int(re.search(r'Threads:\s+(\d+)', f.read()).group(1))
    except (OSError, AttributeError):
        return None
    return split, threads


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--bin', default='build/stagerush')
    ap.add_argument('--scenes', default='build/scenes')
    ap.add_argument('--seconds', type=int, default=5)
    ap.add_argument('rest', nargs='*')
    args = ap.parse_args()
    cmd = [args.bin, '--bench-child', 'race', '--scenes', args.scenes, '--window', '1280x720',
           '--seconds', str(args.seconds)] + args.rest
    game = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    start = time.monotonic()
    best, timeline = None, []
    while game.poll() is None:
        got = sample(game.pid)
        if got:
            total = sum(got[0].values())
            timeline.append((time.monotonic() - start, total))
            if best is None or total > best[1]:
                best = (timeline[-1][0], total, got[0], got[1])
        time.sleep(0.02)
    if game.returncode != 0 or best is None:
        sys.exit(f'memory_split: the race did not run (exit {game.returncode}); it needs a display')
    at, total, split, threads = best
    near = next(t for t, v in timeline if v >= 0.95 * total)
    print(f'peak resident {total / 1024:.1f} MB, {threads} threads; 95 % of it reached '
          f'{near:.2f} s after exec, the peak itself at {at:.2f} s')
    for label, _ in KINDS:
        print(f'  {label:32s} {split[label] / 1024:6.1f} MB')


if __name__ == '__main__':
    main()
