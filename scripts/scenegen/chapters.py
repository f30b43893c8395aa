"""The two chapter race scenes (content.CHAPTERS): "RACE 01" (stages 1-15, gameRally) and
"Race 02" (16-23, GameRallyChapterTwo)."""
import json
import os
import random

import medals
from content import CHAPTERS, ENVIRONMENTS, STAGES, first_stages
from hazards import block_stripes, warning_sign
from looks import backdrop, lighting, road, scenery
from racecanvas import chapter_panels, controller, race_canvas, sounds
from racekit import cameras
from stages import finish_line, route, stage_length, start_point
from ui import loading_page, obj

GM = "@GameManager"
LIMITS_FILE = os.path.join(os.path.dirname(__file__), "limits.json")


def prizes():
    money = [150 + 50 * i + 10 * (i * i // 4) for i in range(STAGES)]
    gold = [2 + i // 2 for i in range(STAGES)]
    return money, gold


def medal_times():
    """Silver and gold race times per stage, from the model's and the bot's calibrated times."""
    if os.path.exists(LIMITS_FILE):
        with open(LIMITS_FILE) as f:
            data = json.load(f)
        if "humanSeconds" in data and "botSeconds" in data:
            return medals.table(data["humanSeconds"], data["botSeconds"])
    return [], []


def limits():
    """Per-stage time limits in seconds, from the bot's and the player model's times (calibrate_limits.py)."""
    if os.path.exists(LIMITS_FILE):
        with open(LIMITS_FILE) as f:
            return json.load(f)["limits"]
    # First guess before calibration: race pace of about 75 km/h, the countdown, and a quarter more.
    return [round((stage_length(n) / 21.0 + 6) * 1.25) for n in range(1, STAGES + 1)]


def stage_look(n):
    """The look of the place whose map panel lists chapter stage n."""
    for e, first in zip(ENVIRONMENTS, first_stages(ENVIRONMENTS)):
        if first <= n < first + e["stages"]:
            return e["look"]
    return ENVIRONMENTS[-1]["look"]  # the scenery beyond the last stage


def stage_backdrop(start, pts):
    xs = [start[0] + p[0] for p in pts]
    zs = [start[2] + p[2] for p in pts]
    centre = [(min(xs) + max(xs)) / 2, start[1] + min(p[1] for p in pts) - 0.4, (min(zs) + max(zs)) / 2]
    return centre, max(max(xs) - min(xs), max(zs) - min(zs))


def stage_world(n, start, pts, widths, road_ref):
    """Road, light, scenery and distant backdrop of stage n, in the look of its place. The light
    sits with the road, so the stage that is switched on brings its own sky."""
    look = stage_look(n)
    # A chapter stage has no fall zone: falling off is lost time, not a lost stage.
    world = [road("Road", look, pts, widths, start, recover=True), lighting(look)]
    centre, size = stage_backdrop(start, pts)
    props = scenery(look, road_ref, stage_length(n), 5000 + n) + backdrop(look, centre, size)
    return world, props


def prototypes():
    bits = [obj(f"Bit{i}", [{"type": "MeshRenderer", "shape": "box", "color": [0.6, 0.4, 0.2, 1]},
                            {"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 8}],
                position=[(i % 2) * 0.5 - 0.25, 0.3 + (i // 2) * 0.45, 0], scale=[0.45, 0.4, 0.45])
            for i in range(4)]
    return obj("Prototypes", [], [obj("CrateBits", [], bits)], active=False)


def hazard(name, road_ref, distance, lateral):
    """A striped concrete block on the verge: touching it wrecks the car."""
    size = [1.2, 1.2, 2.4]
    return obj(name, [
        {"type": "RoadPlacer", "road": road_ref, "distance": round(distance, 1), "lateral": round(lateral, 2),
         "height": 0.6},
        {"type": "BoxCollider", "size": size}], tag="Wall", children=[
            obj("Block", [{"type": "MeshRenderer", "shape": "box", "color": [0.95, 0.8, 0.1, 1], "castShadow": True}],
                scale=size)] + block_stripes(size))


def verge_offset(widths, distance):
    """Metres from the centre line to just beyond the kerb near distance (points are 70 m apart)."""
    i = max(0, min(len(widths) - 1, int(distance / 70)))
    w = min(widths[max(0, i - 1):i + 2])
    return w / 2 + 0.9 + 1.0


def pickups(road_ref, n, widths):
    """Boost pads on the racing line, breakable crates and hazard blocks beside it."""
    rng = random.Random(9000 + n)
    kids = []
    length = stage_length(n)
    d = 160.0
    k = 0
    while d < length - 120:
        k += 1
        kids.append(obj(f"BoostPad{k}", [
            {"type": "RoadPlacer", "road": road_ref, "distance": round(d, 1), "height": 0.05},
            {"type": "BoxCollider", "isTrigger": True, "size": [5, 2, 3], "center": [0, 1, 0]},
            {"type": "BoostObstracle"}], tag="BoostObject", children=[
                obj("Pad", [{"type": "MeshRenderer", "shape": "box", "color": [1, 0.55, 0.05, 1], "unlit": True}],
                    scale=[5, 0.08, 3])]))
        side = rng.choice((-1, 1))
        kids.append(obj(f"Crate{k}", [
            {"type": "RoadPlacer", "road": road_ref, "distance": round(d + 40, 1), "lateral": side * 8.5,
             "height": 0.6},
            {"type": "MeshRenderer", "shape": "box", "color": [0.65, 0.45, 0.2, 1], "castShadow": True},
            {"type": "BoxCollider"},
            {"type": "Destructable", "EnterDestsructableObject": "@Prototypes/CrateBits"}], scale=[1.2, 1.2, 1.2]))
        at = -side * verge_offset(widths, d + 120)
        kids += [hazard(f"Hazard{k}", road_ref, d + 120, at), warning_sign(f"Warning{k}", road_ref, d + 120, at)]
        d += rng.uniform(260, 420)
    return kids


def stage_parts(n, start, pts, widths, prefix):
    road_ref = f"@{prefix}{n}/Road"
    world, scenery_props = stage_world(n, start, pts, widths, road_ref)
    point = obj(f"Point{n}", [], world + [start_point(road_ref)], active=False)
    trigger = obj(f"Trigger{n}", [], [finish_line(road_ref, GM)], active=False)
    props = obj(f"Props{n}", [], scenery_props + pickups(road_ref, n, widths), active=False)
    return point, trigger, props


def common(intro):
    money, gold = prizes()
    return ([controller(money, gold, limits(), medal_times()), prototypes()] + sounds() + cameras(intro)
            + [race_canvas(chapter_panels())] + loading_page())


def race01():
    stages = route()
    objects, layout = [], {"type": "gameRally"}
    first, count = first_stages(CHAPTERS)[0], CHAPTERS[0]["stages"]
    for n in range(first, first + count + 1):  # the group after the last is the scenery ahead of it
        start, pts, widths = stages[n - 1]
        point, trigger, props = stage_parts(n, start, pts, widths, "Point")
        if n < first + count:
            objects += [point, trigger]
            layout[f"point{n}"] = f"@Point{n}"
            layout[f"triggerlevel{n}"] = f"@Trigger{n}"
        else:
            objects.append(point)  # its road only places the props ahead; never activated
        objects.append(props)
        layout[f"levelacids{n}"] = f"@Props{n}"
    return {"objects": common(None) + [obj("Layout", [layout])] + objects}


def race02():
    stages = route()
    objects = []
    layout = {"type": "GameRallyChapterTwo", "CamDrive": "@DriveCamera", "Camera2": "@IntroCamera"}
    first, count = first_stages(CHAPTERS)[1], CHAPTERS[1]["stages"]
    for k, n in enumerate(range(first, first + count), start=1):
        start, pts, widths = stages[n - 1]
        road_ref = f"@Point{k}/Road"
        world, scenery_props = stage_world(n, start, pts, widths, road_ref)
        point = obj(f"Point{k}", [], world + [start_point(road_ref), obj("Trigger", [], [finish_line(road_ref, GM)]),
                                              obj("Props", [], scenery_props + pickups(road_ref, n, widths))],
                    active=False)
        objects.append(point)
        layout[f"point{k}"] = f"@Point{k}"
    return {"objects": common(stages[first - 1][0]) + [obj("Layout", [layout])] + objects}
