#!/usr/bin/env python3
"""The fence between game code and the engine.

Game folders (and platform/ itself) may include the C++ standard library, platform/ and the game
folders, nothing else: no library header, nothing of engine/ or app/, no relative path that climbs
out of src/. Game folders may depend on each other in one direction only. Exits 1 and names every
offending line; the build runs this before it compiles any game code.

--graph prints the folder graph; --doc FILE checks the graph written in FILE (the fenced block
after GRAPH_MARK) against the code, and --doc FILE --write rewrites that block.
"""
import argparse
import difflib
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
# The line in a document after which the folder graph's fenced block stands.
GRAPH_MARK = "<!-- folder graph: scripts/check_includes.py --graph -->"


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


def game_folders(src):
    return sorted(p.name for p in src.iterdir() if p.is_dir() and p.name not in NOT_GAME)


def check(src):
    errors, edges = [], {}
    present = game_folders(src)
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


def graph_lines(edges, folders):
    """The graph top down: a folder above everything it includes, those that include no other
    game folder on one last line."""
    depth = {}

    def height(a):
        if a not in depth:
            depth[a] = 1 + max((height(b) for b in edges.get(a, {})), default=0)
        return depth[a]

    linked = sorted((a for a in folders if edges.get(a)), key=lambda a: (-height(a), a))
    width = max((len(a) for a in linked), default=0)
    lines = [f"{a.ljust(width)} -> {' '.join(sorted(edges[a]))}" for a in linked]
    alone = sorted(a for a in folders if not edges.get(a))
    if alone:
        lines.append(f"{', '.join(alone)} -> platform only")
    return lines


def doc_block(text):
    """The (start, end) line indexes of the graph's lines in a document, or None."""
    lines = text.splitlines()
    for i, line in enumerate(lines):
        if line.strip() == GRAPH_MARK:
            if i + 1 < len(lines) and lines[i + 1].startswith("```"):
                for j in range(i + 2, len(lines)):
                    if lines[j].startswith("```"):
                        return i + 2, j
            return None
    return None


def check_doc(path, graph, write):
    text = Path(path).read_text(encoding="utf-8")
    block = doc_block(text)
    if block is None:
        print(f"{path}: no folder graph: a line {GRAPH_MARK} followed by a fenced block", file=sys.stderr)
        return 1
    lines = text.splitlines()
    written = lines[block[0]:block[1]]
    if written == graph:
        return 0
    if write:
        lines[block[0]:block[1]] = graph
        Path(path).write_text("\n".join(lines) + "\n", encoding="utf-8")
        print(f"{path}: folder graph rewritten")
        return 0
    diff = difflib.unified_diff(written, graph, "written", "from the code", lineterm="")
    print(f"{path}: the folder graph is stale; run scripts/check_includes.py --doc {path} --write\n"
          + "\n".join(diff), file=sys.stderr)
    return 1


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--src", default=str(Path(__file__).resolve().parent.parent / "src"))
    ap.add_argument("--graph", action="store_true", help="print the folder graph and exit")
    ap.add_argument("--stamp", help="touch this file when the fence holds")
    ap.add_argument("--doc", help="check the folder graph written in this document")
    ap.add_argument("--write", action="store_true", help="with --doc: rewrite the document's graph")
    args = ap.parse_args()
    src = Path(args.src).resolve()
    errors, edges = check(src)
    if errors:
        print("include fence:", *errors, sep="\n", file=sys.stderr)
        return 1
    graph = graph_lines(edges, game_folders(src))
    if args.graph:
        print(*graph, sep="\n")
    if args.doc:
        return check_doc(args.doc, graph, args.write)
    if args.stamp:
        Path(args.stamp).touch()
    return 0


if __name__ == "__main__":
    sys.exit(main())
