"""Rally stages of the two chapter scenes, generated from seeded road shapes.

The 23 stages form one long route: stage N starts where stage N - 1 finishes, so the prop group
of the next stage, which a stage shows beside its own, stands on the road ahead.
"""
import math
import random

from content import STAGES
from racekit import spawner
from ui import binding, obj
from worldkit import arch, placer

def stage_length(n):
    return 900 + 75 * (n - 1)  # m: about 35 s for stage 1 to 100 s for stage 23 at race pace


def road_points(n, start, heading):
    """Control points (relative to start) and the heading at the end."""
    rng = random.Random(1000 + n)
    pts, widths = [[0.0, 0.0, 0.0]], [13.0]
    x = z = y = 0.0
    h = heading
    length = stage_length(n)
    step = 70.0
    travelled = 0.0
    # A straight run-up so the car is released on a level, straight road.
    for _ in range(2):
        x += math.sin(h) * step
        z += math.cos(h) * step
        travelled += step
        pts.append([round(x, 2), round(y, 2), round(z, 2)])
        widths.append(13.0)
    bend = 0.0
    while travelled < length:
        if rng.random() < 0.45:
            bend = math.radians(rng.uniform(12, 34)) * rng.choice((-1, 1))
        elif rng.random() < 0.5:
            bend = 0.0
        h += bend
        y = max(-6.0, min(14.0, y + rng.uniform(-3.5, 3.5)))
        x += math.sin(h) * step
        z += math.cos(h) * step
        travelled += step
        narrow = rng.random() < 0.18
        pts.append([round(x, 2), round(y, 2), round(z, 2)])
        widths.append(9.5 if narrow else round(rng.uniform(11.5, 14.0), 1))
    # A straight finish.
    for _ in range(2):
        x += math.sin(h) * step
        z += math.cos(h) * step
        pts.append([round(x, 2), round(y, 2), round(z, 2)])
        widths.append(13.0)
    end = [start[0] + x, start[1] + y, start[2] + z]
    return pts, widths, end, h


def route():
    """(start, points, widths) for every stage along one route."""
    out = []
    start, heading = [0.0, 0.0, 0.0], 0.0
    for n in range(1, STAGES + 1):
        pts, widths, end, heading = road_points(n, start, heading)
        out.append((list(start), pts, widths))
        start = [end[0] + math.sin(heading) * 40, end[1], end[2] + math.cos(heading) * 40]
    return out


def start_point(road_ref):
    # The car chosen in the garage, created here when the stage opens.
    return obj("Start", [placer(road_ref, 14, height=0.9), spawner()])


def finish_line(road_ref, controller):
    on_enter = [binding(controller, "GameManagerForChapter", "WintheGame")]
    banner = {"type": "MeshRenderer", "shape": "box", "color": [0.95, 0.75, 0.1, 1], "castShadow": False}
    return arch("Finish", placer(road_ref, -40, height=2.5, fit=True), banner,
                [{"type": "TriggerEvents", "tagFilter": "Player", "drivenTo": True, "onEnter": on_enter}])
