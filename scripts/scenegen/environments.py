"""The five environments, build indices 2-6: a checkpoint race each. In career and level mode
the checkpoint course runs, its clock set per level; in free mode one of six stage layouts,
picked by the environment's stage key, runs against one starting time."""
import json
import os

import medals
from content import ENVIRONMENTS, FREE_LAYOUTS
from hazards import warning_sign
from looks import LOOKS, backdrop, lighting, open_road, road, scenery
from palette import GREEN, PINK
from racecanvas import medal_award, medal_line
from racehud import PAUSE_KEYS, wrong_way_notice
from racekit import cameras, clock_box, countdown, dashboard, painted_button, rival, sounds, spawner
from showpieces import flag_gate, sliding_deck, windmill
from ui import binding, centered, label, loading_page, obj, panel, rect, stretch, toast_canvas, upright
from worldkit import arch, box, placer

CHECKPOINTS = 4
BONUS = 20  # s a checkpoint adds
LEVELS = 15  # per-level clocks of the level list
CLOCKS_FILE = os.path.join(os.path.dirname(__file__), "clocks.json")


def course_length(n):
    return 3300 + 150 * n


def layout_length(n, k):
    return FREE_LAYOUTS[k]["length"] + 40 * n


def clocks(n):
    """Starting clocks in seconds: level 0 (the scene's own), levels 1-15, and free mode."""
    if os.path.exists(CLOCKS_FILE):
        with open(CLOCKS_FILE) as f:
            c = json.load(f)[str(n)]
        return c["level0"], c["levels"], c["free"], c.get("freeLayouts", [])
    guess = course_length(n) / 26.0 + 6 - BONUS * CHECKPOINTS * 0.75
    return round(guess * 1.5), [round(guess * (1.45 - 0.02 * k)) for k in range(1, LEVELS + 1)], 150, []


def calibrated(*path):
    """The entry of clocks.json under path ("3", or "circuits", "2"); {} before calibration."""
    entry = {}
    if os.path.exists(CLOCKS_FILE):
        with open(CLOCKS_FILE) as f:
            entry = json.load(f)
        for key in path:
            entry = entry.get(key, {})
    return entry


def fly(method):
    return binding("@GameManager", "GameManagerFly", method)


def gate(name, road_ref, distance, colour, trigger, banner_texture=None):
    """An arch across the road with a trigger volume under it."""
    banner = {"type": "MeshRenderer", "shape": "box", "color": list(colour), "castShadow": False}
    if banner_texture:
        banner.update(texture=banner_texture, textureLocal=True, textureScale=[8, 1])
    return arch(name, placer(road_ref, round(distance, 1), height=2.5, fit=True), banner, trigger, active=False)


def blast_hazard(name, road_ref, distance, lateral):
    """A red barrel on the road's edge: driving into it blows the car up."""
    return obj(name, [placer(road_ref, round(distance, 1), round(lateral, 2), height=0.7),
                      {"type": "BoxCollider", "isTrigger": True, "size": [1.3, 1.4, 1.3]}], tag="carbust", children=[
        obj("Barrel", [{"type": "MeshRenderer", "shape": "cylinder", "color": [0.85, 0.12, 0.08, 1],
                        "castShadow": True}], scale=[1.1, 1.4, 1.1]),
        obj("Band", [{"type": "MeshRenderer", "shape": "cylinder", "color": [0.95, 0.85, 0.1, 1]}],
            scale=[1.13, 0.25, 1.13])])


def course(n, look):
    pts, widths = open_road(700 + n, course_length(n), bends=(8, 26), hills=2.5)
    ref = "@CompleteCheckPoint/Road"
    length = course_length(n) + 140
    checks = []
    for k in range(1, CHECKPOINTS + 1):
        checks.append(gate(f"Check{k}", ref, length * k / (CHECKPOINTS + 1), (0.15, 0.55, 0.95, 1),
                           [{"type": "CheckPointTrigger", "ThisGameobject": f"@CompleteCheckPoint/Checkpoints/Check{k}",
                             "timesec": BONUS}]))
    sequencer = obj("Checkpoints", [{"type": "TriggerEnaDis",
                                     "triggers": [f"@CompleteCheckPoint/Checkpoints/Check{k}"
                                                  for k in range(1, CHECKPOINTS + 1)]}], checks)
    hazards = []
    for k in range(CHECKPOINTS + 1):
        for j, side in enumerate((-1, 1)):
            d = length * (k + 0.35 + 0.3 * j) / (CHECKPOINTS + 1)
            w = min(widths[max(0, min(len(widths) - 1, int(d / 70) + dd))] for dd in (-1, 0, 1))
            at = side * (w / 2 - 0.9)
            hazards += [blast_hazard(f"Barrel{k}{j}", ref, d, at), warning_sign(f"Warning{k}{j}", ref, d, at)]
    start = obj("StartCheck", [placer(ref, 14, height=0.9), spawner("course")], active=False)
    finish = gate("FinishCheck", ref, -40, (1, 1, 1, 1), [{"type": "FinishingPointTrigger"}], "chequer")
    finish["active"] = False
    return obj("CompleteCheckPoint", [], [road("Road", look, pts, widths, [0, 0, 0], recover=True), start, sequencer, finish,
                                           obj("Hazards", [], hazards),
                                           obj("Scenery", [], scenery(look, ref, length, 900 + n))]
               + celebration(ref)), pts


def celebration(road_ref):
    """Shown after a win in place of the race camera: a camera looking back at the finish
    through the fireworks, and the word on screen."""
    cam = obj("CelebrationCamera", [{"type": "Camera", "fieldOfView": 60, "farClip": 900}],
              position=[0, 0, 0], rotation=[12, 200, 0])
    fx = [obj(f"Fireworks{i}", [{"type": "ParticleEmitter", "preset": "finish", "playOnAwake": True}],
              position=[x, 7, -22]) for i, x in enumerate((-12, 0, 12))]
    # Below the race interface: the result panel, when it opens, covers the word.
    words = obj("CelebrationCanvas", [{"type": "Canvas", "sortOrder": -1}, stretch()], [
        upright(label("Title", "FINISHED!", centered(900, 160, 0, -200), size=110, bold=True, color=(1, 0.85, 0.2, 1)),
                centered(680, 140, 0, -200))])
    return [obj("WinningCelebration", [placer(road_ref, -20, 7, height=5)], [cam] + fx + [words], active=False)]


POLICE_ENVIRONMENTS = (1, 3)
# White with a blue stripe, tuned like the first garage car.
POLICE_ROW = ("police", (0.95, 0.95, 0.97), (0.1, 0.2, 0.75), 1200, 8000, 1.6, 0.58, 4.3, 0.55, False)


def showpieces(n, k, ref, length):
    """A windmill and a flag that runs up as the car passes, on every free layout; a sliding
    deck on some."""
    side = 1 if (n + k) % 2 else -1
    pieces = [windmill("Windmill", ref, round(length * 0.35, 1), side * 34),
              flag_gate("FlagGate", f"Layout{k + 1}/Scenery", ref, 60)]
    if n in FREE_LAYOUTS[k].get("deck", ()):
        # On the level straight before the first bend, clear of the start grid.
        pieces.append(sliding_deck("SlidingDeck", ref, 72))
    return pieces


def police(n, k, ref):
    """Two patrol cars cruising the right-hand lane of the free layouts of some environments."""
    if n not in POLICE_ENVIRONMENTS:
        return []
    cars_ = []
    for i, (d, pace) in enumerate(((180, 70), (520, 85)), start=1):
        car = rival(f"Police{i}", POLICE_ROW, ref, pace, 0, 3.2, placer(ref, d, 3.2, height=0.9))
        car["tag"] = "Police"
        car["children"].append(box("LightBar", [0, 0.95, -0.2], [1.2, 0.15, 0.3], (0.2, 0.35, 1, 1)))
        for c in car["components"]:
            if c["type"] == "WaypointDriver":
                c["loop"] = False
            if c["type"] == "VehicleController":  # references are scene paths: under the layout
                c["wheels"] = [w.replace("@Police", f"@Layout{k + 1}/Police") for w in c["wheels"]]
        cars_.append(car)
    return cars_


def layouts(n, look):
    starts, finishes = [], []
    for k in range(len(FREE_LAYOUTS)):
        pts, widths = open_road(800 + 10 * n + k, layout_length(n, k), bends=(10, 32), hills=3.0)
        ref = f"@Layout{k + 1}/Road"
        length = layout_length(n, k) + 140
        starts.append(obj(f"Layout{k + 1}", [], [
            road("Road", look, pts, widths, [0, 0, 0], recover=True),
            obj("Start", [placer(ref, 14, height=0.9), spawner("course")]),
            obj("Scenery", [], scenery(look, ref, length, 1000 + 10 * n + k) + showpieces(n, k, ref, length))]
            + police(n, k, ref), active=False))
        f = gate(f"Finish{k + 1}", ref, -40, (1, 1, 1, 1), [{"type": "FinishingPointTrigger"}], "chequer")
        finishes.append(f)
    return starts, finishes


def race_panels():
    small = dict(size=30)
    reward = panel("RewardPanel", centered(520, 120, 0, -170), color=(0.08, 0.3, 0.6, 0.9), active=False, children=[
        label("Title", "CHECKPOINT!", centered(480, 60, 0, -22), size=44, bold=True, color=(1, 0.9, 0.3, 1)),
        label("Bonus", f"+{BONUS} s    +50 money", centered(480, 40, 0, 30), size=28)])
    pause = panel("PausePanel", centered(620, 520), color=(0.06, 0.08, 0.14, 0.97), active=False, children=[
        label("Title", "PAUSED", centered(500, 80, 0, -180), size=56, bold=True),
        painted_button("Resume", "RESUME", centered(400, 80, 0, -70), fly("Resume"), keys=PAUSE_KEYS),
        painted_button("Retry", "RETRY", centered(400, 80, 0, 25), fly("Retry")),
        painted_button("Next", "MAP", centered(400, 80, 0, 120), fly("Next")),
        painted_button("MainMenu", "MAIN MENU", centered(400, 80, 0, 215), fly("MainMenu"))])
    win = panel("WinningPanel", centered(720, 620), color=(0.06, 0.08, 0.14, 0.97), active=False, children=[
        label("Title", "COURSE CLEAR!", centered(640, 90, 0, -210), size=60, bold=True, color=(1, 0.8, 0.2, 1)),
        label("TimeCaption", "TIME", centered(200, 44, -120, -130), size=28),
        label("Time", "0:00.0", centered(240, 50, 100, -130), size=40, bold=True),
        label("MoneyCaption", "MONEY", centered(250, 44, -150, -70), size=28),
        label("GoldCaption", "GOLD", centered(250, 44, 150, -70), size=28),
        label("Money", "0", centered(250, 64, -150, -14), size=52, bold=True, color=(0.3, 0.65, 1, 1)),
        label("Gold", "0", centered(250, 64, 150, -14), size=52, bold=True, color=(1, 0.82, 0.2, 1)),
        label("Best", "", centered(520, 34, 0, 37), size=26, bold=True, color=(0.75, 0.9, 1, 1)),
        medal_line(72),
        painted_button("Next", "NEXT", centered(420, 80, 0, 130), fly("Next")),
        painted_button("Retry", "RETRY", centered(200, 70, -110, 235), fly("Retry")),
        painted_button("MainMenu", "MENU", centered(200, 70, 110, 235), fly("MainMenu"))])
    fail = panel("FailPanel", centered(620, 470), active=False, children=[
        label("Title", "OUT OF TIME", centered(520, 90, 0, -160), size=60, bold=True, color=(1, 0.35, 0.3, 1)),
        label("Note", "the clock ran out", centered(520, 44, 0, -92), size=26),
        painted_button("Retry", "RETRY", centered(400, 80, 0, -10), fly("Retry")),
        painted_button("Next", "MAP", centered(400, 80, 0, 90), fly("Next")),
        painted_button("MainMenu", "MAIN MENU", centered(400, 80, 0, 190), fly("MainMenu"))])
    return [reward, pause, win, fail]


def controller(n):
    level0, levels, free, free_layouts = clocks(n)
    p = "@DriveCanvas/"
    face = lambda panel_name, b: f"{p}{panel_name}/{b}/Face"
    gm = {"type": "GameManagerFly", "pausepanel": p + "PausePanel", "WinningPanel": p + "WinningPanel",
          "failpanel": p + "FailPanel", "GoldText": p + "WinningPanel/Gold", "Pricetext": p + "WinningPanel/Money",
          "time": p + "WinningPanel/Time", "WinningCelebration": "@CompleteCheckPoint/WinningCelebration",
          "mainmenu1": face("PausePanel", "MainMenu"), "MainMenu2": face("WinningPanel", "MainMenu"),
          "MainMenu3": face("FailPanel", "MainMenu"), "reply1": face("PausePanel", "Retry"),
          "reply2": face("WinningPanel", "Retry"), "reply3": face("FailPanel", "Retry"),
          "next1": face("PausePanel", "Next"), "next2": face("WinningPanel", "Next"),
          "next3": face("FailPanel", "Next"), "Resumeb": face("PausePanel", "Resume"),
          "Green": list(GREEN), "Pink": list(PINK)}
    clock = {"type": "TimeOUt", "Timetext": p + "Clock/Text", "min": level0 // 60, "sec": level0 % 60}
    manager = {"type": "TimeManager", "min": [t // 60 for t in levels], "sec": [t % 60 for t in levels],
               "startingcheckmin": free // 60, "startingchecksec": free % 60, "freeLayoutClocks": free_layouts}
    ghost = {"type": "GhostRun", "gamemanager": "@GameManager:GameManagerFly",
             "bestLabel": p + "WinningPanel/Best", "ghostTemplate": "template:ghost", "environment": n,
             "levels": "@Levels:LevelManager"}
    # A blast loses the race by itself; this only says so on the fail panel.
    wreck = {"type": "PlayerWreck", "reasonLabel": p + "FailPanel/Title", "noteLabel": p + "FailPanel/Note",
             "noteText": "you hit a hazard barrel", "gamemanager": "@GameManager:GameManagerFly"}
    medal = medal_award("@GameManager:GameManagerFly", p + "WinningPanel", medals.times(calibrated(str(n))),
                        environment=n, levels="@Levels:LevelManager")
    return obj("GameManager", [gm, clock, manager, countdown(), {"type": "PositionGameManager"}, ghost, wreck, medal,
                               wrong_way_notice("@GameManager:GameManagerFly")])


def environment(n):
    look = ENVIRONMENTS[n - 1]["look"]
    complete, pts = course(n, look)
    starts, finishes = layouts(n, look)
    levels = {"type": "LevelManager",
              "levelstarting": [f"@Layout{k + 1}" for k in range(len(FREE_LAYOUTS))],
              "levelFinishing": [f"@Finish{k + 1}" for k in range(len(FREE_LAYOUTS))],
              "systemofcheckpoint": [f"@CompleteCheckPoint/Checkpoints/Check{k}" for k in range(1, CHECKPOINTS + 1)],
              "startingcheckpoint": "@CompleteCheckPoint/StartCheck",
              "finishingcheckpoint": "@CompleteCheckPoint/FinishCheck",
              "CompleteCheckPoint": "@CompleteCheckPoint"}
    xs = [p[0] for p in pts]
    zs = [p[2] for p in pts]
    centre = [(min(xs) + max(xs)) / 2, min(p[1] for p in pts) - 0.4, (min(zs) + max(zs)) / 2]
    size = max(max(xs) - min(xs), max(zs) - min(zs))
    ui = dashboard(fly("pauseaccess"), clock_box(), race_panels())
    title = upright(label("Place", LOOKS[look]["title"], rect((0, 0), (0, 0), (20, 20), (420, 70)), size=30, bold=True,
                          align=0, color=(1, 1, 1, 0.85)), rect((0, 0), (1, 0), (20, 104), (-140, 144)))
    ui["children"].append(title)
    # The layout chooser runs first, so the parts it hides never wake.
    # The result's video pays here: the toast says so.
    objects = ([obj("Levels", [levels]), lighting(look), controller(n)] + sounds() + cameras() + [ui, toast_canvas()]
               + loading_page() + [complete] + starts + finishes + backdrop(look, centre, size))
    return {"objects": objects}


def all_scenes():
    for n in range(1, len(ENVIRONMENTS) + 1):
        yield f"environment{n}.json", environment(n)
