#!/usr/bin/env python3
"""Writes every scene file and car template from the generator modules under scenegen/.

The build runs it (CMake target `scenes`) into build/scenes after the game binary is linked; the
scenes are build output, not committed, so a change to a generator is the only diff a content
change makes.

Usage: gen_scenes.py --out DIR [--bin PATH]
The binary is asked for the component types it registers and their fields; a scene needing a type
it lacks, or holding a reference that names nothing (refcheck.py), is an error, and nothing is
written (a half-written folder would load as a broken game).
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "scenegen"))
import garage  # noqa: E402
import menus  # noqa: E402
import racekit  # noqa: E402
import refcheck  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def render(scene):
    text = json.dumps(scene, indent=1)
    # Keep number lists (positions, colours, anchors) on one line.
    text = re.sub(r"\[\s*(-?[\d.e+-]+(?:,\s*-?[\d.e+-]+)*)\s*\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    return text + "\n"


def component_fields(exe):
    """{type: {field: kind}} of every component type the built game registers."""
    try:
        out = subprocess.run([exe, "--list-components"], capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        sys.exit(f"gen_scenes: cannot list the component types of {exe}: {e}")
    return refcheck.field_kinds(out)


def write_files(folder, files):
    for name, content in files:
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(render(content))


def measured_cars(exe):
    """Each car template's figures as the built game measures them, driving it alone."""
    folder = tempfile.mkdtemp(prefix=".cars-")
    try:
        write_files(folder, racekit.templates())
        out = subprocess.run([exe, "--measure-cars", "--scenes", folder], capture_output=True, text=True)
        if out.returncode != 0:
            sys.exit(f"gen_scenes: {exe} --measure-cars failed: {out.stderr.strip()}")
        return json.loads(out.stdout)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def used_types(node, found):
    """Component types named anywhere in a scene: every dict in an object's components list."""
    if isinstance(node, dict):
        for c in node.get("components", []):
            if isinstance(c, dict) and "type" in c:
                found.add(c["type"])
        for v in node.values():
            used_types(v, found)
    elif isinstance(node, list):
        for v in node:
            used_types(v, found)
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True, help="folder to write (replaced whole)")
    ap.add_argument("--bin", default=os.environ.get("STAGERUSH_BIN") or os.path.join(HERE, "..", "build", "stagerush"))
    args = ap.parse_args()
    kinds = component_fields(args.bin)
    available = set(kinds)
    if not available:
        sys.exit(f"gen_scenes: {args.bin} registers no component types")
    garage.use_measured(measured_cars(args.bin))
    files = dict(menus.all_scenes())
    missing = {}
    for name, scene in files.items():
        for t in sorted(used_types(scene, set()) - available):
            missing.setdefault(t, name)
    if missing:
        sys.exit("gen_scenes: the game does not register " +
                 ", ".join(f"{t} (used in {f})" for t, f in sorted(missing.items())) + "; nothing written")
    dangling = refcheck.check(files, kinds)
    if dangling:
        sys.exit("gen_scenes: " + "\ngen_scenes: ".join(dangling) + "\ngen_scenes: nothing written")
    out = os.path.abspath(args.out)
    parent = os.path.dirname(out)
    os.makedirs(parent, exist_ok=True)
    tmp = tempfile.mkdtemp(prefix=".scenes-", dir=parent)
    try:
        # mkdtemp makes the folder its owner's alone; the scenes are for every user of the game.
        umask = os.umask(0)
        os.umask(umask)
        os.chmod(tmp, 0o777 & ~umask)
        write_files(tmp, files.items())
        if os.path.isdir(out):
            shutil.rmtree(out)
        os.rename(tmp, out)
    except BaseException:
        shutil.rmtree(tmp, ignore_errors=True)
        raise


if __name__ == "__main__":
    main()
