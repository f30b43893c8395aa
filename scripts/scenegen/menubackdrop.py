"""Behind the main menu: a little island with a circuit, a windmill and two cars lapping, seen
from above by an orthographic camera. It turns slowly by itself; dragging it turns it round
(Paranoma) and pinching or the mouse wheel zooms the view (ZoomInZoomOut, sizes 5-20). It
stands far from the garage's showroom, whose camera covers it while the garage is open."""
import math

import cars
from stages import box
from ui import obj

CENTRE = (3000.0, 0.0, 0.0)
VIEW_SIZE = 11  # orthographic half-height, within the zoom's 5-20
VIEW_PITCH, VIEW_YAW, VIEW_DISTANCE = 34, 38, 90
RING_RADIUS = 12.5


def shape(name, kind, pos, scale, color, rot=None, extra=()):
    pose = {"position": pos, "scale": scale}
    if rot:
        pose["rotation"] = rot
    return obj(name, [{"type": "MeshRenderer", "shape": kind, "color": list(color), "castShadow": True}]
               + list(extra), **pose)


def lapping_car(name, row, angle, speed):
    """A car body on the ring, carried round by a turning arm."""
    body = [c for c in cars.car(row).get("children", []) if c["name"] != "Flame"]
    # Facing along the ring, counter-clockwise seen from above, as the arm turns it.
    car_ = obj("Car", [], body, position=[RING_RADIUS, 0.95, 0], rotation=[0, 180, 0])
    return obj(name, [{"type": "RotateCar", "speed": -speed}], [car_], rotation=[0, angle, 0])


def windmill(x, z):
    blades = obj("Blades", [{"type": "CubeMapRotation", "speed": 70}], [
        box("BladeA", [0, 0, 0], [0.5, 7, 0.12], (0.96, 0.96, 0.93, 1)),
        box("BladeB", [0, 0, 0], [7, 0.5, 0.12], (0.96, 0.96, 0.93, 1)),
        box("Hub", [0, 0, -0.1], [0.7, 0.7, 0.35], (0.65, 0.2, 0.15, 1))], position=[0, 7.8, -1.0])
    return obj("Windmill", [], [
        box("Tower", [0, 3.8, 0], [1.4, 7.6, 1.4], (0.88, 0.84, 0.76, 1), shadow=True),
        box("Cap", [0, 8, 0], [1.8, 1.2, 1.9], (0.65, 0.2, 0.15, 1)), blades],
        position=[x, 0.5, z], rotation=[0, 200, 0])


def island():
    green, dark = (0.32, 0.62, 0.28, 1), (0.16, 0.4, 0.18, 1)
    kids = [
        shape("Sand", "cylinder", [0, 0.1, 0], [40, 0.6, 40], (0.92, 0.84, 0.6, 1)),
        shape("Grass", "cylinder", [0, 0.3, 0], [36, 0.6, 36], green),
        shape("Track", "cylinder", [0, 0.42, 0], [RING_RADIUS * 2 + 4.5, 0.5, RING_RADIUS * 2 + 4.5],
              (0.27, 0.27, 0.3, 1)),
        shape("Infield", "cylinder", [0, 0.46, 0], [RING_RADIUS * 2 - 4.5, 0.52, RING_RADIUS * 2 - 4.5], green),
        shape("Pond", "cylinder", [-3, 0.5, 3], [6, 0.55, 4.5], (0.2, 0.5, 0.8, 1)),
        box("Start", [0, 0.69, -RING_RADIUS], [4.6, 0.02, 0.8], (0.95, 0.95, 0.95, 1)),
        windmill(3.5, -2.5),
        lapping_car("LapRed", cars.CARS[0], 0, 55),
        lapping_car("LapBlue", cars.CARS[1], 140, 48),
    ]
    for i in range(9):
        a = 2 * math.pi * i / 9 + 0.3
        r = 16.6 if i % 2 else 17.2
        h = 2.6 + (i % 3) * 0.8
        kids.append(obj(f"Tree{i}", [], [
            shape("Trunk", "cylinder", [0, 0.9, 0], [0.35, 1.2, 0.35], (0.4, 0.26, 0.14, 1)),
            shape("Crown", "cone", [0, 1.4 + h / 2, 0], [h * 0.6, h, h * 0.6], dark)],
            position=[round(math.cos(a) * r, 2), 0.4, round(math.sin(a) * r, 2)]))
    return obj("Island", [{"type": "BoxCollider", "center": [0, 2, 0], "size": [40, 5, 40]},
                          {"type": "Paranoma"}, {"type": "RotateCar", "speed": 4}], kids,
               position=list(CENTRE))


def camera():
    p, y = math.radians(VIEW_PITCH), math.radians(VIEW_YAW)
    forward = (math.sin(y) * math.cos(p), -math.sin(p), math.cos(y) * math.cos(p))
    at = [round(CENTRE[i] + 1.5 * (i == 1) - forward[i] * VIEW_DISTANCE, 2) for i in range(3)]
    # Below every other camera of the menu: the showroom's, when the garage opens, covers it.
    return obj("BackdropCamera", [{"type": "Camera", "orthographic": True, "orthographicSize": VIEW_SIZE,
                                   "depth": -5, "farClip": 400, "clearFlags": "color",
                                   "backgroundColor": [0.12, 0.36, 0.62, 1]},
                                  {"type": "ZoomInZoomOut"}],
               position=at, rotation=[VIEW_PITCH, VIEW_YAW, 0])


def objects():
    sea = shape("Sea", "plane", [0, -0.2, 0], [400, 1, 400], (0.18, 0.45, 0.7, 1),
                extra=[{"type": "ScrollTex", "scrollx": 0.01, "scrolly": 0.006}])
    sea["components"][0].update(texture="water", textureScale=[0.05, 0.05], castShadow=False)
    sea["position"] = [CENTRE[0], -0.2, CENTRE[2]]
    return [obj("MenuBackdrop", [], [camera(), island()]), sea]
