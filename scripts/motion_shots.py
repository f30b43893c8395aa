#!/usr/bin/env python3
"""Screenshots of things that move, for docs/screens/: the slow motion after touching a patrol
car, and scenery in motion as a strip of frames of one fixed view taken at different times.

Each shot runs the game on a copy of the generated scenes with one thing moved for the camera
(a patrol car into the bot's path, the start line next to a windmill), so the game itself is
unchanged. Needs a built game and scenes, xvfb-run and Pillow (python3-pil).

    python3 scripts/motion_shots.py              # writes the three PNGs into docs/screens/
    python3 scripts/motion_shots.py --out /tmp   # anywhere else
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FPS = 60  # --frames counts fixed 1/60 s frames


def find(objects, path):
    """The object at a slash path of names, or None."""
    name, _, rest = path.partition("/")
    for o in objects:
        if o["name"] == name:
            return find(o.get("children", []), rest) if rest else o
    return None


def component(o, kind):
    return next(c for c in o["components"] if c["type"] == kind)


def patched_scenes(work, scene_file, patch):
    """A copy of the generated scenes with one scene file changed by patch(objects)."""
    out = os.path.join(work, "scenes")
    shutil.copytree(os.path.join(ROOT, "build", "scenes"), out)
    path = os.path.join(out, scene_file)
    with open(path) as f:
        scene = json.load(f)
    patch(scene["objects"])
    with open(path, "w") as f:
        json.dump(scene, f)
    return out


def store_with(work, tag, keys):
    path = os.path.join(work, f"{tag}.db")
    for key, value in keys.items():
        subprocess.run([args.bin, "store", "--store", path, "set", key, str(value), "--kind", "int"],
                       check=True, stdout=subprocess.DEVNULL)
    return path


def frame(work, scenes, scene, keys, frames, extra=()):
    """One screenshot after the given number of frames, in a fresh store of its own."""
    store = store_with(work, f"s{scene}-{frames}", keys)
    png = os.path.join(work, f"shot-{scene}-{frames}.png")
    cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", args.bin, "--store", store, "--scenes", scenes,
           "--ads", "off", "--seed", "1", "--scene", str(scene), "--frames", str(frames), "--screenshot", png]
    subprocess.run(cmd + list(extra), check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    return png


def strip(pngs, times, crop, out, caption):
    """The same part of each frame side by side, each marked with its time."""
    x0, y0, x1, y1 = crop
    w, h = x1 - x0, y1 - y0
    gap, band = 8, 44
    sheet = Image.new("RGB", (len(pngs) * w + (len(pngs) - 1) * gap, h + 2 * band), (18, 20, 28))
    draw = ImageDraw.Draw(sheet)
    font = ImageFont.truetype(FONT, 24)
    for i, (png, t) in enumerate(zip(pngs, times)):
        sheet.paste(Image.open(png).convert("RGB").crop(crop), (i * (w + gap), band))
        draw.text((i * (w + gap) + 12, 9), f"t = {t:.2f} s", font=font, fill=(255, 214, 64))
    draw.text((sheet.width // 2, h + band + 9), caption, font=font, fill=(200, 210, 230), anchor="ma")
    sheet.save(out)


def slow_motion(work):
    """Environment 1's first free layout: the first patrol car slowed and moved into the
    bot's line, which clips it."""
    def patch(objects):
        police = find(objects, "Layout1/Police1")
        component(police, "RoadPlacer").update(distance=110, lateral=1.7)
        component(police, "WaypointDriver").update(paceKmh=25, lane=1.7)
    scenes = patched_scenes(os.path.join(work, "police"), "environment1.json", patch)
    png = frame(work, scenes, 2, {"PlayerMode": 1, "location": 1}, 730, ["--autoplay"])
    shutil.copy(png, os.path.join(args.out, "slow-motion.png"))


def motion_strip(work, scenes, scene, location, times, crop, name, caption):
    """Free mode in one environment, one frame at each of the times, side by side."""
    with ThreadPoolExecutor(len(times)) as pool:
        pngs = list(pool.map(lambda t: frame(work, scenes, scene, {"PlayerMode": 1, "location": location},
                                             round(t * FPS)), times))
    strip(pngs, times, crop, os.path.join(args.out, name), caption)


def windmill(work):
    """Environment 1's first free layout with the car parked across the road abreast of the
    windmill, facing it, after the countdown: the blades at three moments."""
    def patch(objects):
        mill = component(find(objects, "Layout1/Scenery/Windmill"), "RoadPlacer")
        side = 1 if mill["lateral"] > 0 else -1
        component(find(objects, "Layout1/Start"), "RoadPlacer").update(
            distance=mill["distance"], lateral=-5 * side, yaw=90 * side)
    scenes = patched_scenes(os.path.join(work, "mill"), "environment1.json", patch)
    motion_strip(work, scenes, 2, 1, [7.0, 7.3, 7.6], (420, 0, 860, 330), "scenery-motion-windmill.png",
                 "blades at 50 degrees a second")


def sea(work):
    """The coast's first free layout with a fixed camera of its own over the shore, beside
    the start: the water's texture drifting against the beach."""
    def patch(objects):
        objects.append({"name": "ShotCamera", "position": [-9, 9, 30], "rotation": [38, -120, 0],
                        "components": [{"type": "Camera", "fieldOfView": 50, "depth": 10, "farClip": 600}]})
    scenes = patched_scenes(os.path.join(work, "coast"), "environment4.json", patch)
    motion_strip(work, scenes, 5, 4, [7.0, 9.0, 11.0], (0, 110, 460, 520), "scenery-motion-sea.png",
                 "the sea's texture drifts with the game clock")


def main():
    global args
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--bin", default=os.path.join(ROOT, "build", "stagerush"))
    p.add_argument("--out", default=os.path.join(ROOT, "docs", "screens"))
    p.add_argument("--only", choices=["slow-motion", "windmill", "sea"])
    args = p.parse_args()
    if not os.path.exists(args.bin):
        sys.exit(f"no game at {args.bin}: build it first (scripts/build.sh)")
    with tempfile.TemporaryDirectory() as work:
        for name, shot in (("slow-motion", slow_motion), ("windmill", windmill), ("sea", sea)):
            if args.only in (None, name):
                os.makedirs(os.path.join(work, name), exist_ok=True)
                shot(os.path.join(work, name))
                print(f"{name}: done")


if __name__ == "__main__":
    main()
