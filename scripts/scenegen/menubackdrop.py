"""Behind the main menu: a little island with a circuit, a windmill and two cars lapping, seen
from above by an orthographic camera. It turns slowly by itself; dragging it turns it round
(Paranoma) and pinching or the mouse wheel zooms the view (ZoomInZoomOut, sizes 5-20). It
stands far from the garage's showroom. While an opaque full-screen panel or the showroom's view
covers it, it is hidden (HiddenWhileCovered), so nobody pays for pixels nobody sees."""
import math

import cars
from ui import obj
from worldkit import box

CENTRE = (3000.0, 0.0, 0.0)
# The island is built at full size and shown at this scale, so that a portrait screen, whose
# view must be about three times as tall to hold the island's width, stays within the zoom's 5-20.
SCALE = 0.55
# What the view holds on any screen (OrthographicFit), in world units: half a landscape
# screen's width and height. A 16:9 landscape screen sees it at size 6.05, a portrait one at 19.1.
FIT_HALF_WIDTH, FIT_HALF_HEIGHT = round(19.56 * SCALE, 2), round(11 * SCALE, 2)
VIEW_PITCH, VIEW_YAW, VIEW_DISTANCE = 34, 38, 90
RING_RADIUS = 12.5
DEPTH = -5  # the camera's: below every other view of the menu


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
               position=list(CENTRE), scale=[SCALE] * 3)


def camera():
    p, y = math.radians(VIEW_PITCH), math.radians(VIEW_YAW)
    forward = (math.sin(y) * math.cos(p), -math.sin(p), math.cos(y) * math.cos(p))
    at = [round(CENTRE[i] + 1.5 * SCALE * (i == 1) - forward[i] * VIEW_DISTANCE, 2) for i in range(3)]
    return obj("BackdropCamera", [{"type": "Camera", "orthographic": True, "orthographicSize": FIT_HALF_HEIGHT,
                                   "depth": DEPTH, "farClip": 400, "clearFlags": "color",
                                   "backgroundColor": [0.12, 0.36, 0.62, 1]},
                                  {"type": "OrthographicFit", "halfWidth": FIT_HALF_WIDTH,
                                   "halfHeight": FIT_HALF_HEIGHT},
                                  {"type": "ZoomInZoomOut"}],
               position=at, rotation=[VIEW_PITCH, VIEW_YAW, 0])


def _is(comp, kind):
    return comp.get("type") == kind


def _full_screen(o):
    return any(_is(c, "RectTransform") and c["anchorMin"] == [0, 0] and c["anchorMax"] == [1, 1]
               and c["offsetMin"] == [0, 0] and c["offsetMax"] == [0, 0] for c in o["components"])


def _opaque(o):
    return any(_is(c, "Image") and c.get("color", [1, 1, 1, 1])[3] >= 1 and c.get("color2", [1, 1, 1, 1])[3] >= 1
               for c in o["components"])


def covers(roots):
    """Paths of what hides the whole island when shown: every opaque image that fills the
    screen (reached through full-screen parents from a canvas), and every other camera drawn
    over it that clears the screen."""
    found = []

    def panels(o, path):
        for ch in o.get("children", []):
            at = f"{path}/{ch['name']}"
            if _full_screen(ch):
                if _opaque(ch):
                    found.append(at)
                else:
                    panels(ch, at)

    def cameras(o, path):
        for c in o["components"]:
            if (_is(c, "Camera") and c.get("clearFlags", "sky") in ("sky", "color") and c.get("depth", 0) > DEPTH
                    and c.get("viewportMin", [0, 0]) == [0, 0] and c.get("viewportMax", [1, 1]) == [1, 1]):
                found.append(path)
        for ch in o.get("children", []):
            cameras(ch, f"{path}/{ch['name']}")

    for r in roots:
        if any(_is(c, "Canvas") for c in r["components"]):
            panels(r, "@" + r["name"])
        else:
            cameras(r, "@" + r["name"])
    return found


def objects(others):
    """The backdrop, hidden while anything among the menu's other roots covers it."""
    sea = shape("Sea", "plane", [0, -0.2, 0], [400, 1, 400], (0.18, 0.45, 0.7, 1),
                extra=[{"type": "ScrollTex", "scrollx": 0.01, "scrolly": 0.006}])
    sea["components"][0].update(texture="water", textureScale=[0.05, 0.05], castShadow=False)
    sea["position"] = [CENTRE[0], -0.2, CENTRE[2]]
    # Hidden until the component shows it: from the second frame, so the first menu frame after
    # start-up is drawn without it.
    kids = [camera(), island(), sea]
    for k in kids:
        k["active"] = False
    return [obj("MenuBackdrop", [{"type": "HiddenWhileCovered", "covers": covers(others), "fromSecondFrame": True}],
                kids)]
