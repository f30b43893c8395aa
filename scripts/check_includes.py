#!/usr/bin/env python3
"""The fence between game code and the engine.

Game folders (and platform/ itself) may include the C++ standard library, platform/ and the game
folders, nothing else: no library header, nothing of engine/ or app/, no relative path that climbs
out of src/. Game folders may depend on each other in one direction only. Exits 1 and names every
offending line; the build runs this before it compiles any game code.
"""
import argparse
import re
import sys
from pathlib import Path

# Every folder of src/ but these holds game code.
NOT_GAME = {"platform", "engine", "app"}

STD_HEADERS = set("""
algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
cinttypes climits clocale cmath compare complex concepts condition_variable coroutine csetjmp
csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception
execution expected filesystem format forward_list fstream functional future initializer_list
iomanip ios iosfwd iostream istream iterator latch limits list locale map memory memory_resource
mutex new numbers numeric optional ostream queue random ranges ratio regex scoped_allocator
semaphore set shared_mutex source_location span sstream stack stdexcept stop_token streambuf
string string_view syncstream system_error thread tuple type_traits typeindex typeinfo
unordered_map unordered_set utility valarray variant vector version
""".split())

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# The engine's friend-access struct opens engine-only members; game code never names it.
ENGINE_ONLY = re.compile(r"\bEngineAccess\b")


def sources(folder):
    return sorted(p for p in folder.rglob("*") if p.suffix in (".h", ".cpp") and p.is_file())


def check_file(src, path, folder, allowed, edges, errors):
    rel = path.relative_to(src.parent)
    text = path.read_text(encoding="utf-8", errors="replace")
    for n, line in enumerate(text.splitlines(), 1):
        if ENGINE_ONLY.search(line) and not line.lstrip().startswith("//"):
            if folder != "platform":
                errors.append(f"{rel}:{n}: game code may not name EngineAccess: it opens engine-only members")
        m = INCLUDE.match(line)
        if not m:
            continue
        kind, name = m.groups()
        where = f"{rel}:{n}: #include {kind}{name}{'>' if kind == '<' else kind}"
        if kind == "<":
            if name not in STD_HEADERS:
                errors.append(f"{where}: not a standard header; game code reaches libraries only through platform/")
            continue
        parts = name.split("/")
        if ".." in parts or parts[0] in (".", "") or len(parts) < 2:
            errors.append(f"{where}: write the include from src/, as \"folder/File.h\", never relative")
            continue
        top = parts[0]
        if top not in allowed:
            seen = "platform/" if folder == "platform" else "platform/ and the game folders"
            errors.append(f"{where}: {folder}/ sees only {seen}, not {top}/")
            continue
        if not (src / name).is_file():
            errors.append(f"{where}: no such file under src/")
            continue
        if top != folder and top != "platform":
            edges.setdefault(folder, {}).setdefault(top, f"{rel}:{n}")


def find_cycle(edges):
    state = {}
    stack = []

    def visit(a):
        state[a] = 1
        stack.append(a)
        for b in sorted(edges.get(a, {})):
            if state.get(b) == 1:
                return stack[stack.index(b):] + [b]
            if b not in state:
                found = visit(b)
                if found:
                    return found
        stack.pop()
        state[a] = 2
        return None

    for a in sorted(edges):
        if a not in state:
            found = visit(a)
            if found:
                return found
    return None


def check(src):
    errors, edges = [], {}
    present = sorted(p.name for p in src.iterdir() if p.is_dir() and p.name not in NOT_GAME)
    for folder in ["platform"] + present:
        allowed = {"platform"} if folder == "platform" else {"platform", *present}
        for path in sources(src / folder):
            check_file(src, path, folder, allowed, edges, errors)
    cycle = find_cycle(edges)
    if cycle:
        steps = [f"  {a}/ -> {b}/ ({edges[a][b]})" for a, b in zip(cycle, cycle[1:])]
        errors.append("game folders depend on each other in a circle; move what both need to shared/:\n"
                      + "\n".join(steps))
    return errors, edges


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--src", default=str(Path(__file__).resolve().parent.parent / "src"))
    ap.add_argument("--graph", action="store_true", help="print the folder graph and exit")
    ap.add_argument("--stamp", help="touch this file when the fence holds")
    args = ap.parse_args()
    errors, edges = check(Path(args.src).resolve())
    if args.graph:
        for a in sorted(edges):
            print(f"{a} -> {' '.join(sorted(edges[a]))}")
    if errors:
        print("include fence:", *errors, sep="\n", file=sys.stderr)
        return 1
    if args.stamp:
        Path(args.stamp).touch()
    return 0


if __name__ == "__main__":
    sys.exit(main())
