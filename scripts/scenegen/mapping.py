"""Scene 1, "MAPPING": the five environments as places on a ground plane under a camera that pans
within the map's bounds, the mode choice, and the five career stage panels with the chapter stage
cards, their covers and markers, and the free-ride layouts of each environment.
"""
import math

import content
import menubackdrop
from looks import LOOKS
from palette import BLUE, GOLD, GREEN, ORANGE, PALE, PURPLE, RED
from ui import (TOAST, best_line, binding, button, canvas, centered, label, loading_page, obj, panel, rect, stretch,
                toast_canvas, with_medal)

C = "MapCanvas"
MAP = "@Map"

# Stage panels: environment, title, first chapter stage, stage count, ground colour, accent colour.
ENVIRONMENTS = [(n, LOOKS[e["look"]]["title"], first, e["stages"], LOOKS[e["look"]]["road"]["groundColor"], e["accent"])
                for n, (e, first) in enumerate(zip(content.ENVIRONMENTS, content.first_stages(content.ENVIRONMENTS)),
                                               start=1)]

# Where each place sits on the ground plane (x, z); the camera starts over the middle.
PLACES = {1: (520, 130), 2: (770, 135), 3: (645, 200), 4: (505, 245), 5: (790, 250)}
CAMERA_START = (645, 190, 60)
PAN_LEFT, PAN_RIGHT, PAN_BOTTOM, PAN_TOP = 485, 800, 50, 90  # where the arrows stop the camera

# The markers stand in one column at this canvas x, so the strip's scroll to the current
# marker leaves the list where it is, whatever the window's shape.
MARKER_X = 70
CARD_X = 250  # centre of the stage cards, from the left edge

STAGE_METHODS = ["Firstpoint", "secondpoint", "threepoint", "fourpoint", "fivepoint", "sixpoint", "sevenpoint",
                 "eightpoint", "Ninepoint", "Tenpoint", "Elevenpoint", "twelthpoint", "ThirteenPoint",
                 "fourteenpoint", "Fifthteenpoint", "SixteenthPoint", "SeventhTeen", "EightTeen", "Nineteen",
                 "Twentypoint", "TwentyOnePoint", "TwentyTwopoint", "TwentyThird"]


def mesh(name, kind, pos, scale, color, rot=None, children=()):
    pose = {"position": pos, "scale": scale}
    if rot:
        pose["rotation"] = rot
    return obj(name, [{"type": "MeshRenderer", "shape": kind, "color": list(color), "castShadow": True}],
               children, **pose)


def props(env, x, z):
    """A few landmarks that tell the place's look at a glance."""
    if env == 1:  # rolling green hills and a farmhouse
        return [mesh("Hill1", "sphere", [x - 15, 0, z + 8], [34, 14, 30], (0.3, 0.55, 0.22, 1)),
                mesh("Hill2", "sphere", [x + 16, 0, z - 6], [26, 10, 24], (0.34, 0.6, 0.25, 1)),
                mesh("House", "box", [x + 4, 3, z + 14], [7, 6, 6], (0.92, 0.88, 0.78, 1)),
                mesh("Roof", "box", [x + 4, 6.6, z + 14], [7.8, 1.4, 6.6], (0.65, 0.2, 0.15, 1))]
    if env == 2:  # red mesas
        return [mesh(f"Mesa{i}", "box", [x + dx, h / 2, z + dz], [w, h, w * 0.8], (0.72 - i * 0.06, 0.36, 0.2, 1))
                for i, (dx, dz, w, h) in enumerate([(-14, 6, 14, 16), (10, -8, 10, 22), (14, 14, 8, 12)])]
    if env == 3:  # white peaks
        return [mesh(f"Peak{i}", "cone", [x + dx, h / 2, z + dz], [w, h, w], (0.95, 0.96, 1, 1))
                for i, (dx, dz, w, h) in enumerate([(-12, 4, 22, 30), (10, 8, 18, 24), (0, -10, 14, 16)])]
    if env == 4:  # sea, beach and a lighthouse
        return [mesh("Sea", "box", [x - 14, 1.1, z], [30, 0.3, 50], (0.12, 0.42, 0.75, 1)),
                mesh("Lighthouse", "cylinder", [x + 12, 8, z + 6], [3.5, 16, 3.5], (0.95, 0.95, 0.95, 1)),
                mesh("Lamp", "cylinder", [x + 12, 17, z + 6], [4.2, 2.5, 4.2], (0.85, 0.2, 0.15, 1))]
    return [mesh(f"Pine{i}", "cone", [x + dx, 7, z + dz], [7, 14, 7], (0.12, 0.24 + 0.03 * (i % 3), 0.12, 1))
            for i, (dx, dz) in enumerate([(-16, 0), (-8, 12), (0, -4), (9, 10), (16, -6), (4, 18), (-12, -14)])]


def place(env, title, color, accent):
    x, z = PLACES[env]
    flag = [mesh("Pole", "cylinder", [x, 14, z - 20], [0.8, 28, 0.8], (0.9, 0.9, 0.92, 1)),
            mesh("Flag", "box", [x + 5, 25, z - 20], [10, 6, 0.6], accent),
            mesh("Number", "box", [x + 5, 25, z - 20.5], [2 + 0.6 * env, 2.4, 0.2], (1, 1, 1, 1))]
    ground = mesh("Ground", "cylinder", [x, 0.5, z], [78, 1, 78], color)
    return obj(f"Place{env}", [], [ground] + props(env, x, z) + flag)


def world():
    roads = []
    order = [1, 3, 2, 5, 4]
    for i in range(len(order) - 1):
        (x1, z1), (x2, z2) = PLACES[order[i]], PLACES[order[i + 1]]
        length = math.hypot(x2 - x1, z2 - z1)
        yaw = math.degrees(math.atan2(x2 - x1, z2 - z1))
        roads.append(mesh(f"Road{i + 1}", "box", [(x1 + x2) / 2, 0.9, (z1 + z2) / 2], [6, 0.3, length],
                          (0.3, 0.3, 0.33, 1), rot=[0, yaw, 0]))
    light = obj("Lighting", [{"type": "SceneLighting", "sunDirection": [-0.4, -0.8, 0.45],
                              "skyTopColor": [0.2, 0.45, 0.88, 1], "skyHorizonColor": [0.72, 0.84, 0.96, 1],
                              "groundColor": [0.3, 0.42, 0.3, 1], "fogColor": [0.7, 0.8, 0.9, 1],
                              "fogStart": 300, "fogEnd": 900}])
    plane = mesh("Plane", "box", [650, -0.5, 190], [900, 1, 700], (0.28, 0.42, 0.3, 1))
    places = [place(e, t, col, acc) for e, t, _, _, col, acc in ENVIRONMENTS]
    # Dragging the ground pans too, at its height and within the arrows' bounds (CameraMoveMapSect).
    drag = {"type": "ViewDrag", "bounded": True, "minPosition": [PAN_LEFT, CAMERA_START[1], PAN_BOTTOM],
            "maxPosition": [PAN_RIGHT, CAMERA_START[1], PAN_TOP]}
    camera = obj("MapCamera", [{"type": "Camera", "fieldOfView": 55, "farClip": 1200},
                               {"type": "MapCameraControl", "panspeed": 20}, drag],
                 tag="MainCamera", position=list(CAMERA_START), rotation=[52, 0, 0])
    return [light, camera, plane] + roads + places


def mode_panel():
    ms = lambda m: binding(MAP, "MapSelection", m)
    return panel("ModePanel", centered(640, 420), color=(0.04, 0.06, 0.12, 0.92), children=[
        label("Title", "CHOOSE A MODE", centered(600, 70, 0, -150), size=48, bold=True, color=GOLD),
        button("CareerButton", "CAREER", centered(520, 90, 0, -50), [ms("CarrerButton")], color=GREEN, size=36),
        label("CareerHint", "23 chapter stages against the clock", centered(520, 30, 0, 12), size=22, color=PALE),
        button("FreeButton", "FREE RIDE", centered(520, 90, 0, 80), [ms("FreemodeButton")], color=BLUE, size=36),
        label("FreeHint", "any place's free layouts, against a countdown", centered(520, 30, 0, 142), size=22,
              color=PALE),
    ])


def arrow(name, direction, sprite, r):
    me = f"@{C}/EnvironmentMap/{name}"
    return obj(name, [r, {"type": "Button", "color": [0.05, 0.08, 0.15, 0.7], "onClick": [],
                          "onPointerDown": [binding(me, "CameraMoveMapSect", "OnPointerDown")],
                          "onPointerUp": [binding(me, "CameraMoveMapSect", "OnPointerUp")]},
                      {"type": "CameraMoveMapSect", "pressbuttonsection": direction, "mapp": "@MapWorld/MapCamera",
                       "cameratrans": "@MapWorld/MapCamera"}],
               [obj("Icon", [stretch(14), {"type": "Image", "sprite": sprite, "color": [1, 1, 1, 1],
                                           "raycastTarget": False}])])


def environment_map():
    """The five environment buttons along the bottom, the arrows, and the way back."""
    kids = []
    for env, title, _, _, _, accent in ENVIRONMENTS:
        kids.append(button(f"Environment{env}", f"{env}  {title}", centered(132, 84, -280 + (env - 1) * 140, -70,
                                                                             anchor=(0.5, 1)),
                           [binding(MAP, "MapSelection", "Environmentselect", env)], color=accent, size=20))
    kids += [
        arrow("UpArrow", 0, "arrowUp", centered(80, 80, 0, 60, anchor=(0.5, 0))),
        arrow("DownArrow", 1, "arrowDown", centered(80, 80, 0, -170, anchor=(0.5, 1))),
        arrow("RightArrow", 2, "arrowRight", centered(80, 80, -60, 0, anchor=(1, 0.5))),
        arrow("LeftArrow", 3, "arrowLeft", centered(80, 80, 60, 0, anchor=(0, 0.5))),
        button("ModeButton", "MODE", rect((1, 0), (1, 0), (-190, 20), (-30, 84)),
               [binding(MAP, "MapSelection", "Backfromsttt")], color=PURPLE, size=26),
        button("MenuButton", "MENU", rect((0, 0), (0, 0), (30, 20), (190, 84)),
               [binding(MAP, "LevelSelection", "BackButton")], color=RED, size=26),
    ]
    return obj("EnvironmentMap", [stretch()], kids)


def stage_card(env, i, stage):
    p = f"{C}/StagePanel{env}/Stages"
    y = -150 + i * 80
    card = centered(300, 66, CARD_X, y, anchor=(0, 0.5))
    # The best time sits low and to the right, clear of the centred stage number; blank until won.
    best = label("Best", "", rect((0, 1), (1, 1), (0, -25), (-14, -5)), size=17, align=2)
    best["components"].append({"type": "StageBestTime", "stage": stage, "label": f"@{p}/Stage{stage}/Best"})
    # The medal sits at the left end, clear of the centred stage number and the best time.
    marks = with_medal(best, f"{p}/Stage{stage}", rect((0, 0.5), (0, 0.5), (10, -16), (42, 16)))
    kids = [button(f"Stage{stage}", f"STAGE {stage}", card,
                   [binding(MAP, "PLay", STAGE_METHODS[stage - 1])], color=ORANGE, size=28, children=marks)]
    if stage > 1:  # pressed while locked, it says what opens it
        kids[0]["components"][1]["onRefused"] = [
            binding(TOAST, "Toast", "Show", f"Win stage {stage - 1} to open stage {stage}")]
    if i > 0:  # the first stage of a panel has no cover and no marker
        kids.append(obj(f"Cover{stage}", [dict(card),
                                          {"type": "Image", "color": [0.1, 0.12, 0.18, 0.78], "cornerRadius": 16,
                                           "raycastTarget": False}],
                        [obj("Lock", [centered(36, 36, 110, 0), {"type": "Image", "sprite": "lock",
                                                                 "color": [0.75, 0.78, 0.85, 1],
                                                                 "raycastTarget": False}])]))
        kids.append(obj(f"Marker{stage}", [rect((0, 0.5), (0, 0.5), (MARKER_X - 12, y - 12), (MARKER_X + 12, y + 12)),
                                           {"type": "Image", "sprite": "circle", "color": [0.4, 0.45, 0.55, 1],
                                            "raycastTarget": False}]))
    return kids, f"@{p}/Cover{stage}" if i > 0 else None, f"@{p}/Marker{stage}" if i > 0 else None


def stage_panel(env, title, first, count, accent):
    cards, covers, markers = [], [], []
    for i in range(count):
        k, cover, marker = stage_card(env, i, first + i)
        cards += k
        if cover:
            covers.append(cover)
            markers.append(marker)
    runs = []
    for k in range(len(content.FREE_LAYOUTS)):
        row, col = k // 3, k % 3
        runs.append(button(f"Layout{k + 1}", str(k + 1), centered(90, 80, -265 + col * 100, -90 + row * 96,
                                                                  anchor=(1, 0.5)), [
            binding(MAP, "MapSelection", "FreemodeButton"), binding(MAP, "LevelSelection", "Callingthelevel", k),
            binding(MAP, "LevelSelection", "Callthescene", content.build_index(content.environment_scene(env)))],
            color=BLUE, size=32,
            children=[best_line(f"{C}/StagePanel{env}/Layout{k + 1}", size=14, environment=env, layout=k + 1)]))
    gate = {"type": "ChapterStageGate", "firstStage": first,
            "stageButtons": [f"@{C}/StagePanel{env}/Stages/Stage{first + i}" for i in range(count)]}
    kids = [
        label("Title", title, rect((0.5, 0), (0.5, 0), (-350, 30), (350, 100)), size=50, bold=True, color=accent),
        label("Caption", f"CAREER  STAGES {first}-{first + count - 1}", rect((0.5, 0), (0.5, 0), (-350, 100), (350, 136)),
              size=24, color=PALE),
        obj("Stages", [stretch()], cards),
        label("RunsCaption", "FREE RIDE LAYOUTS", centered(300, 40, -165, -150, anchor=(1, 0.5)), size=22,
              color=PALE),
    ] + runs + [
        button("BackButton", "BACK", rect((0.5, 1), (0.5, 1), (-150, -120), (150, -44)),
               [binding(MAP, "MapSelection", "BackButtonProcess")], color=RED),
    ]
    o = obj(f"StagePanel{env}", [stretch(), {"type": "Image", "color": [0.03, 0.05, 0.1, 0.86], "cornerRadius": 0},
                                 gate], kids, active=False)
    return o, covers, markers


def scene():
    panels, manager = [], {"type": "MappingManager", "selectcolor": list(GOLD), "numbergoes": MARKER_X,
                           "canvasposition": f"@{C}/StagePanel1/Stages"}
    for env, title, first, count, _, accent in ENVIRONMENTS:
        p, covers, markers = stage_panel(env, title, first, count, accent)
        panels.append(p)
        manager[f"stageunlockEnv{env}"] = covers
        manager[f"stageEnv{env}"] = markers
    selection = {"type": "MapSelection", "startingmode": f"@{C}/ModePanel", "mapselective": f"@{C}/EnvironmentMap",
                 "levelDesign": [f"@{C}/StagePanel{e}" for e in range(1, len(ENVIRONMENTS) + 1)],
                 "gamehideobject": [f"@{C}/EnvironmentMap"],
                 "hidingobject": [f"@{C}/StagePanel{e}" for e in range(1, len(ENVIRONMENTS) + 1)]}
    ui = canvas(C, [environment_map()] + panels + [mode_panel()])
    logic = obj("Map", [selection, manager, {"type": "LevelSelection"}, {"type": "PLay"}])
    loading = loading_page()
    # The loading screen is opaque and fills the screen: while it shows, the map's 3D view under
    # it is hidden rather than drawn for nobody (on two cores a full-screen layer is 9 ms).
    hidden = obj("MapWorld", [{"type": "HiddenWhileCovered", "covers": menubackdrop.covers(loading)}], world())
    return {"objects": [hidden, logic, ui, toast_canvas()] + loading}
