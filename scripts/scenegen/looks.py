"""The five places of the checkpoint races and circuits: light and sky, road and ground, and the
scenery that stands beside the road. Each look is told apart at a glance."""
import math
import random

from ui import obj
from worldkit import box, placer, shape

# Sky, fog and light; road, verge and ground surfaces; which scenery grows beside the road.
LOOKS = {
    "hills": dict(
        title="GREEN HILLS",
        light=dict(sunDirection=[-0.4, -0.8, 0.45], sunColor=[1, 0.96, 0.86, 1], sunIntensity=1.05,
                   ambientColor=[0.42, 0.48, 0.56, 1], skyTopColor=[0.2, 0.45, 0.88, 1],
                   skyHorizonColor=[0.72, 0.84, 0.96, 1], groundColor=[0.34, 0.46, 0.26, 1],
                   fogColor=[0.74, 0.82, 0.9, 1], fogStart=180, fogEnd=620),
        road=dict(roadColor=[0.33, 0.33, 0.35, 1], roadTexture="asphalt", vergeColor=[0.36, 0.6, 0.24, 1],
                  vergeTexture="grass", groundColor=[0.38, 0.58, 0.25, 1], groundTexture="grass"),
        scenery="farm"),
    "canyon": dict(
        title="RED CANYON",
        light=dict(sunDirection=[0.5, -0.65, 0.3], sunColor=[1, 0.86, 0.66, 1], sunIntensity=1.15,
                   ambientColor=[0.52, 0.42, 0.36, 1], skyTopColor=[0.32, 0.5, 0.8, 1],
                   skyHorizonColor=[0.95, 0.76, 0.55, 1], groundColor=[0.6, 0.38, 0.22, 1],
                   fogColor=[0.92, 0.74, 0.55, 1], fogStart=160, fogEnd=700),
        road=dict(roadColor=[0.6, 0.46, 0.34, 1], roadTexture="gravel", vergeColor=[0.78, 0.55, 0.34, 1],
                  vergeTexture="sand", groundColor=[0.8, 0.52, 0.3, 1], groundTexture="sand",
                  kerbColor=[0.55, 0.25, 0.12, 1], kerbColor2=[0.85, 0.75, 0.6, 1],
                  barrierColor=[0.55, 0.35, 0.22, 1]),
        scenery="canyon"),
    "snow": dict(
        title="SNOW PASS",
        light=dict(sunDirection=[-0.3, -0.55, -0.5], sunColor=[0.92, 0.95, 1, 1], sunIntensity=0.85,
                   ambientColor=[0.6, 0.66, 0.76, 1], skyTopColor=[0.5, 0.6, 0.75, 1],
                   skyHorizonColor=[0.86, 0.9, 0.95, 1], groundColor=[0.85, 0.88, 0.92, 1],
                   fogColor=[0.86, 0.89, 0.94, 1], fogStart=70, fogEnd=380),
        road=dict(roadColor=[0.5, 0.52, 0.56, 1], roadTexture="asphalt", vergeColor=[0.9, 0.92, 0.96, 1],
                  vergeTexture="snow", groundColor=[0.93, 0.95, 0.98, 1], groundTexture="snow",
                  kerbColor=[0.2, 0.35, 0.75, 1], barrierColor=[0.55, 0.58, 0.62, 1]),
        scenery="pines"),
    "coast": dict(
        title="COAST ROAD",
        light=dict(sunDirection=[-0.55, -0.7, -0.2], sunColor=[1, 0.98, 0.92, 1], sunIntensity=1.1,
                   ambientColor=[0.45, 0.52, 0.62, 1], skyTopColor=[0.1, 0.4, 0.9, 1],
                   skyHorizonColor=[0.62, 0.85, 1, 1], groundColor=[0.2, 0.45, 0.65, 1],
                   fogColor=[0.68, 0.86, 0.98, 1], fogStart=220, fogEnd=800),
        road=dict(roadColor=[0.26, 0.26, 0.29, 1], roadTexture="asphalt", vergeColor=[0.9, 0.82, 0.6, 1],
                  vergeTexture="sand", groundColor=[0.88, 0.8, 0.58, 1], groundTexture="sand",
                  kerbColor=[0.1, 0.45, 0.8, 1], barrierColor=[0.92, 0.92, 0.95, 1]),
        scenery="town"),
    "dusk": dict(
        title="DUSK FOREST",
        light=dict(sunDirection=[0.8, -0.25, 0.3], sunColor=[1, 0.55, 0.3, 1], sunIntensity=0.9,
                   ambientColor=[0.3, 0.26, 0.38, 1], skyTopColor=[0.16, 0.12, 0.35, 1],
                   skyHorizonColor=[0.95, 0.5, 0.32, 1], groundColor=[0.14, 0.2, 0.12, 1],
                   fogColor=[0.48, 0.32, 0.38, 1], fogStart=90, fogEnd=460),
        road=dict(roadColor=[0.3, 0.29, 0.31, 1], roadTexture="asphalt", vergeColor=[0.2, 0.32, 0.16, 1],
                  vergeTexture="grass", groundColor=[0.18, 0.3, 0.14, 1], groundTexture="grass",
                  kerbColor=[0.9, 0.6, 0.1, 1], kerbColor2=[0.15, 0.15, 0.15, 1]),
        scenery="forest"),
}

def lighting(look):
    return obj("Lighting", [dict({"type": "SceneLighting", "fog": True}, **LOOKS[look]["light"])])


def road(name, look, points, widths, position, closed=False, recover=False):
    # Barriers only stop the car: what wrecks it in these races is a blast hazard. Where no fall
    # zone ends the race, a car that leaves the world is put back on the road instead.
    builder = dict({"type": "RoadBuilder", "points": points, "widths": widths, "width": 13, "closed": closed,
                    "barrierTag": "Barrier"}, **LOOKS[look]["road"])
    # The course's triggers count a car only as far as it has driven the course.
    return obj(name, [builder, {"type": "CourseProgress"}] + ([{"type": "RecoveryZone"}] if recover else []),
               position=position)


CLEARANCE = 150.0  # m in plan between stretches of an open road that are far apart along it


def _clear_heading(pts, x, z, h, bend, step, ahead=8):
    """The heading after this bend, turned harder, the other way or held straight if the bend
    would lead the road back within CLEARANCE of where it has been: the higher stretch's
    embankment would reach across the lower one. A road that never comes back keeps its bends."""
    older = pts[:-6]

    def room(heading):
        return min((math.hypot(x + math.sin(heading) * step * i - p[0], z + math.cos(heading) * step * i - p[2])
                    for i in range(1, ahead + 1) for p in older), default=math.inf)

    if room(h + bend) >= CLEARANCE:
        return h + bend
    turn = max((bend, -bend, 0.0, 2 * bend, -2 * bend, 3 * bend, -3 * bend), key=lambda t: room(h + t))
    return h + turn


def open_road(seed, length, start_heading=0.0, bends=(10, 30), hills=3.0, width=(11.5, 14.0)):
    """Control points of a point-to-point road of about length metres, seeded."""
    rng = random.Random(seed)
    pts, widths = [[0.0, 0.0, 0.0]], [13.0]
    x = z = y = 0.0
    h = start_heading
    step = 70.0
    travelled = 0.0
    bend = 0.0
    for k in range(int(length / step) + 4):
        if 2 <= k < int(length / step) + 2:
            if rng.random() < 0.5:
                bend = math.radians(rng.uniform(*bends)) * rng.choice((-1, 1))
            elif rng.random() < 0.5:
                bend = 0.0
            h = _clear_heading(pts, x, z, h, bend, step)
            y = max(-5.0, min(12.0, y + rng.uniform(-hills, hills)))
        x += math.sin(h) * step
        z += math.cos(h) * step
        travelled += step
        pts.append([round(x, 2), round(y, 2), round(z, 2)])
        widths.append(13.0 if k < 2 else round(rng.uniform(*width), 1))
    return pts, widths


def loop_road(seed, radius, wobble=0.28, lobes=(2, 3, 5), hills=4.0, count=40):
    """Control points of a closed circuit: a circle pushed in and out by a few lobes."""
    rng = random.Random(seed)
    phases = [rng.uniform(0, 2 * math.pi) for _ in lobes]
    amps = [wobble * rng.uniform(0.4, 1.0) / (1 + i) for i in range(len(lobes))]
    pts, widths = [], []
    for i in range(count):
        a = 2 * math.pi * i / count
        r = radius * (1 + sum(am * math.sin(l * a + p) for am, l, p in zip(amps, lobes, phases)))
        y = hills * math.sin(2 * a + phases[0]) + hills * 0.5 * math.sin(3 * a + phases[1])
        # Clockwise from the start, which lies at angle 0 heading along +z.
        pts.append([round(r * math.cos(a) - radius, 2), round(y, 2), round(r * math.sin(a), 2)])
        widths.append(14.0 if i < 3 or i > count - 3 else round(rng.uniform(12.0, 14.5), 1))
    return pts, widths


# Scenery -----------------------------------------------------------------------------------

def _tree(name, road_ref, d, lat, rng, dark=False, pine=False, snow=False):
    h = rng.uniform(6, 12)
    g = (0.08, 0.2 + rng.random() * 0.1, 0.1, 1) if dark else (0.14 + rng.random() * 0.1, 0.38 + rng.random() * 0.2, 0.12, 1)
    parts = [shape("Trunk", "cylinder", [0, h * 0.2, 0], [0.5, h * 0.4, 0.5], (0.35, 0.22, 0.12, 1))]
    if pine or dark:
        parts.append(shape("Crown", "cone", [0, h * 0.6, 0], [h * 0.38, h * 0.75, h * 0.38], g))
        if snow:
            parts.append(shape("Snow", "cone", [0, h * 0.86, 0], [h * 0.2, h * 0.28, h * 0.2], (0.95, 0.96, 1, 1)))
    else:
        parts.append(shape("Crown", "sphere", [0, h * 0.65, 0], [h * 0.5, h * 0.5, h * 0.5], g))
    return obj(name, [placer(road_ref, round(d, 1), round(lat, 1), align=False)], children=parts)


def _house(name, road_ref, d, lat, rng, palette):
    w = rng.uniform(6, 10)
    h = rng.uniform(4, 9)
    wall = palette[rng.randrange(len(palette))]
    return obj(name, [placer(road_ref, round(d, 1), round(lat, 1))], children=[
        box("Walls", [0, h / 2, 0], [w, h, w * 0.8], wall, shadow=True),
        box("Roof", [0, h + 0.5, 0], [w * 1.08, 1.0, w * 0.88], (0.7, 0.25, 0.15, 1)),
        box("Window", [0, h * 0.6, -w * 0.41], [w * 0.3, h * 0.25, 0.1], (0.2, 0.3, 0.45, 1))])


def scenery(look, road_ref, length, seed):
    """Props beside a road of the given length, kept clear of the barriers."""
    kind = LOOKS[look]["scenery"]
    rng = random.Random(seed)
    kids = []
    d, i = 25.0, 0
    while d < length - 25:
        i += 1
        side = rng.choice((-1, 1))
        lat = side * rng.uniform(16, 60)
        n = f"Prop{i}"
        r = rng.random()
        if kind == "farm":
            if r < 0.45:
                kids.append(_tree(n, road_ref, d, lat, rng))
            elif r < 0.7:
                # A crop field: a low coloured patch with a fence post at the corner.
                crop = [(0.78, 0.7, 0.25, 1), (0.45, 0.62, 0.2, 1), (0.6, 0.45, 0.25, 1)][rng.randrange(3)]
                kids.append(obj(n, [placer(road_ref, round(d, 1), round(side * rng.uniform(25, 45), 1))], children=[
                    box("Field", [0, 0.1, 0], [rng.uniform(14, 22), 0.25, rng.uniform(14, 22)], crop)]))
            elif r < 0.85:
                kids.append(_house(n, road_ref, d, side * rng.uniform(30, 60), rng,
                                   [(0.92, 0.9, 0.82, 1), (0.75, 0.2, 0.15, 1)]))
            else:
                kids.append(obj(n, [placer(road_ref, round(d, 1), round(lat, 1)),
                                    {"type": "MeshRenderer", "shape": "cylinder", "color": [0.85, 0.75, 0.35, 1]}],
                                scale=[2.2, 1.6, 2.2], rotation=[0, 0, 90]))  # a hay bale
        elif kind == "canyon":
            if r < 0.55:
                # Red rock towers and mesas: the canyon's walls.
                w = rng.uniform(8, 20)
                h = rng.uniform(12, 38)
                rock = (0.62 + rng.random() * 0.12, 0.3 + rng.random() * 0.08, 0.18, 1)
                kids.append(obj(n, [placer(road_ref, round(d, 1), round(side * rng.uniform(22, 55), 1),
                                           yaw=rng.uniform(0, 90))], children=[
                    obj("Rock", [{"type": "MeshRenderer", "shape": "box", "color": list(rock), "texture": "sand",
                                  "textureScale": [0.08, 0.08], "castShadow": True}],
                        position=[0, h / 2 - 1, 0], scale=[w, h, w * 0.8]),
                    box("Cap", [0, h - 0.5, 0], [w * 1.1, 1.5, w * 0.9], (0.7, 0.42, 0.25, 1))]))
            elif r < 0.8:
                s = rng.uniform(1.2, 3.5)
                kids.append(obj(n, [placer(road_ref, round(d, 1), round(lat, 1)),
                                    {"type": "MeshRenderer", "shape": "sphere", "color": [0.55, 0.32, 0.2, 1]}],
                                scale=[s * 1.5, s * 0.8, s]))
            else:
                h = rng.uniform(3, 6)
                kids.append(obj(n, [placer(road_ref, round(d, 1), round(lat, 1), align=False)], children=[
                    shape("Stem", "cylinder", [0, h / 2, 0], [0.7, h, 0.7], (0.25, 0.5, 0.25, 1)),
                    shape("Arm", "cylinder", [0.8, h * 0.6, 0], [0.5, h * 0.4, 0.5], (0.25, 0.5, 0.25, 1))]))
        elif kind == "pines":
            if r < 0.75:
                kids.append(_tree(n, road_ref, d, lat, rng, pine=True, snow=True))
            else:
                s = rng.uniform(2, 5)
                kids.append(obj(n, [placer(road_ref, round(d, 1), round(lat, 1))], children=[
                    shape("Rock", "sphere", [0, 0, 0], [s * 1.4, s, s], (0.42, 0.42, 0.46, 1)),
                    shape("Drift", "sphere", [0, s * 0.35, 0], [s * 1.2, s * 0.45, s * 0.9], (0.96, 0.97, 1, 1))]))
        elif kind == "town":
            if r < 0.55 and side > 0:
                kids.append(_house(n, road_ref, d, rng.uniform(20, 40), rng,
                                   [(0.95, 0.95, 0.92, 1), (0.95, 0.8, 0.4, 1), (0.5, 0.75, 0.9, 1),
                                    (0.95, 0.55, 0.45, 1)]))
            elif r < 0.8:
                h = rng.uniform(5, 8)
                kids.append(obj(n, [placer(road_ref, round(d, 1), round(side * rng.uniform(15, 22), 1), align=False)],
                                children=[shape("Trunk", "cylinder", [0, h / 2, 0], [0.4, h, 0.4], (0.5, 0.38, 0.25, 1)),
                                          shape("Fronds", "sphere", [0, h, 0], [4, 1.2, 4], (0.2, 0.55, 0.2, 1))]))
            else:
                kids.append(obj(n, [placer(road_ref, round(d, 1), round(side * 17, 1))], children=[
                    box("Pole", [0, 3, 0], [0.25, 6, 0.25], (0.3, 0.3, 0.32, 1)),
                    box("Lamp", [0, 6.1, 0], [0.8, 0.3, 0.5], (1, 0.95, 0.7, 1))]))
        else:  # forest at dusk: a dense dark wood close to the road
            kids.append(_tree(n, road_ref, d, side * rng.uniform(14, 40), rng, dark=True))
            if rng.random() < 0.5:
                kids.append(_tree(n + "b", road_ref, d + 4, -side * rng.uniform(14, 40), rng, dark=True))
        d += rng.uniform(10, 24) if kind in ("forest", "pines") else rng.uniform(14, 30)
    return kids


def backdrop(look, centre, size):
    """What lies beyond the ground: the sea by the coast, distant ridges elsewhere. centre is
    the road's middle at ground height."""
    cx, cy, cz = centre
    if look == "coast":
        return [obj("Sea", [{"type": "MeshRenderer", "shape": "plane", "color": [0.18, 0.45, 0.7, 1],
                              "texture": "water", "textureScale": [0.05, 0.05]},
                             {"type": "ScrollTex", "scrollx": 0.02, "scrolly": 0.012}],
                    position=[cx, cy - 0.3, cz], scale=[size * 3 + 1500, 1, size * 3 + 1500])]
    tint = {"hills": (0.35, 0.5, 0.3, 1), "canyon": (0.65, 0.35, 0.2, 1), "snow": (0.92, 0.94, 0.98, 1),
            "dusk": (0.1, 0.14, 0.1, 1)}[look]
    tex = {"hills": "grass", "canyon": "sand", "snow": "snow", "dusk": "grass"}[look]
    rng = random.Random(len(look))
    ridges = []
    for k in range(10):
        a = 2 * math.pi * k / 10 + rng.uniform(-0.2, 0.2)
        dist = size * 0.75 + 260
        h = rng.uniform(60, 140) if look != "hills" else rng.uniform(30, 70)
        ridges.append(obj(f"Ridge{k}", [{"type": "MeshRenderer", "shape": "cone", "color": list(tint),
                                         "texture": tex, "textureScale": [0.02, 0.02]}],
                          position=[cx + math.cos(a) * dist, cy - 10, cz + math.sin(a) * dist],
                          scale=[rng.uniform(240, 420), h, rng.uniform(240, 420)]))
    return ridges
