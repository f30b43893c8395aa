#!/usr/bin/env python3
"""The include fence rejects each way game code could reach past platform/, and accepts the tree;
a folder graph written in a document is found stale, and rewritten from the code."""
import subprocess
import sys
import tempfile
from pathlib import Path

CHECKER = Path(__file__).resolve().parent.parent / "scripts" / "check_includes.py"
SRC = CHECKER.parent.parent / "src"

# (file, line added to it, what the fence must say; None: the fence holds)
CASES = [
    ("race/Finish.cpp", "#include <vector>", None),
    ("race/Finish.cpp", "#include <SDL2/SDL.h>", "not a standard header"),
    ("race/Finish.cpp", "#include <sqlite3.h>", "not a standard header"),
    ("race/Finish.cpp", "#include <nlohmann/json.hpp>", "not a standard header"),
    ("race/Finish.cpp", "#include <imgui/imgui.h>", "not a standard header"),
    ("race/Finish.cpp", "#include <bullet/btBulletDynamicsCommon.h>", "not a standard header"),
    ("race/Finish.cpp", '#include "engine/input/InputState.h"', "not engine/"),
    ("race/Finish.cpp", '#include "app/App.h"', "not app/"),
    ("race/Finish.cpp", '#include "../engine/input/InputState.h"', "never relative"),
    ("race/Finish.cpp", '#include "Finish.h"', "never relative"),
    ("race/Finish.cpp", '#include "modes/Missing.h"', "no such file"),
    ("platform/Clock.h", '#include "race/Finish.h"', "platform/ sees only platform/"),
    ("modes/Rival.h", '#include "race/Finish.h"', "in a circle"),
    ("race/Finish.cpp", "struct EngineAccess {};", "may not name EngineAccess"),
]


def tree(root):
    for rel in ["platform/Clock.h", "race/Finish.h", "race/Finish.cpp", "modes/Rival.h",
                "engine/input/InputState.h", "app/App.h"]:
        p = root / rel
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_text("#pragma once\n")
    # race builds on modes; the circle case adds the way back.
    (root / "race/Finish.cpp").write_text('#include "race/Finish.h"\n#include "modes/Rival.h"\n')


def run(src, *extra):
    r = subprocess.run([sys.executable, str(CHECKER), "--src", str(src), *extra], capture_output=True, text=True)
    return r.returncode, r.stderr


def graph_in_a_document():
    mark = "<!-- folder graph: scripts/check_includes.py --graph -->"
    stale = f"# Folders\n\n{mark}\n```\nrace -> platform only\n```\n\nAfter the graph.\n"
    fresh = f"# Folders\n\n{mark}\n```\nrace -> modes\nmodes -> platform only\n```\n\nAfter the graph.\n"
    failures = []
    with tempfile.TemporaryDirectory() as d:
        src = Path(d) / "src"
        tree(src)
        doc = Path(d) / "doc.md"
        doc.write_text(stale)
        rc, err = run(src, "--doc", str(doc))
        if rc != 1 or "stale" not in err or doc.read_text() != stale:
            failures.append(f"a stale graph: exit {rc}, expected 1 naming it stale, the file untouched\n{err}")
        rc, err = run(src, "--doc", str(doc), "--write")
        if rc != 0 or doc.read_text() != fresh:
            failures.append(f"--write: exit {rc}, the file reads\n{doc.read_text()}")
        elif run(src, "--doc", str(doc))[0] != 0:
            failures.append("the rewritten graph is still found stale")
        doc.write_text("# Folders\n")
        rc, err = run(src, "--doc", str(doc))
        if rc != 1 or "no folder graph" not in err:
            failures.append(f"a document without the graph: exit {rc}\n{err}")
    return failures


def main():
    failures = []
    for rel, line, expected in CASES:
        with tempfile.TemporaryDirectory() as d:
            src = Path(d) / "src"
            tree(src)
            with open(src / rel, "a") as f:
                f.write(line + "\n")
            rc, err = run(src)
            ok = rc == 0 if expected is None else (rc == 1 and expected in err)
            if not ok:
                failures.append(f"{rel} + {line!r}: exit {rc}, expected {expected!r}\n{err}")
    rc, err = run(SRC)
    if rc != 0:
        failures.append(f"the game's own tree breaks the fence:\n{err}")
    failures += graph_in_a_document()
    for f in failures:
        print("FAIL:", f)
    print(f"{len(failures)} failures in {len(CASES) + 1} fence cases and the document's graph")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
