"""The three circuits, build indices 9-11: a rival race each, the player against four rival
cars of different pace and model over one lap, with the live position, the distance left and
a stopwatch whose reading the finish line saves for the result panel."""
import math

import cars
import medals
from content import CIRCUITS
from environments import calibrated
from looks import LOOKS, backdrop, lighting, loop_road, road, scenery
from palette import GREEN, ORANGE, RED
from racecanvas import medal_award, medal_line
from racehud import PAUSE_KEYS, wrong_way_notice
from racekit import cameras, clock_box, countdown, dashboard, rival, sounds, spawner
from ui import binding, button, centered, label, loading_page, obj, panel, rect, tall, upright
from worldkit import arch, box, placer

OPAQUE = (0.06, 0.08, 0.14, 0.97)  # result panels hide the finish images behind them
WAYPOINT_SPACING = 140.0
MARKER_SPACING = 250.0
START_AT = 14.0     # the player's grid slot, at the back
FINISH_BEFORE = 30  # m before the end of the lap


def rm(method):
    return binding("@GameManager", "GameManager", method)


def path_length(pts, closed=True):
    total = 0.0
    for a, b in zip(pts, pts[1:] + (pts[:1] if closed else [])):
        total += math.dist(a, b)
    return total


def hud():
    """The rival race's own displays: place, distance left, and the finish images."""
    race = obj("RaceTag", [rect((0, 0), (0, 0), (20, 90), (300, 230)), tall(rect((0, 0), (0, 0), (20, 150), (300, 290)))], [
        panel("PositionBox", rect((0, 0), (1, 0.5), (0, 0), (0, -4)), color=(0.05, 0.06, 0.1, 0.72), children=[
            label("Caption", "POS", rect((0, 0), (0.35, 1), (8, 0), (0, 0)), size=24, color=(0.8, 0.85, 1, 1)),
            label("Position", "5 /  5", rect((0.35, 0), (1, 1), (0, 0), (-8, 0)), size=40, bold=True)]),
        panel("DistanceBox", rect((0, 0.5), (1, 1), (0, 4), (0, 0)), color=(0.05, 0.06, 0.1, 0.72), children=[
            label("Caption", "LEFT", rect((0, 0), (0.35, 1), (8, 0), (0, 0)), size=24, color=(0.8, 0.85, 1, 1)),
            label("Distance", "", rect((0.35, 0), (1, 1), (0, 0), (-8, 0)), size=36, bold=True)])])
    final = label("FinalTag", "FINISH", centered(600, 110, 0, -200), size=90, bold=True, color=(1, 1, 1, 1),
                  active=False)
    first = label("FirstPlace", "1ST PLACE!", centered(660, 120, 0, -120), size=80, bold=True,
                  color=(1, 0.85, 0.2, 1), active=False)
    lost = label("RivalFirst", "A RIVAL WON", centered(660, 120, 0, -120), size=70, bold=True,
                 color=(1, 0.35, 0.3, 1), active=False)
    return [race, final, first, lost]


def panels():
    small = dict(size=30)
    pause = panel("PausePanel", centered(620, 460), color=OPAQUE, active=False, children=[
        label("Title", "PAUSED", centered(500, 80, 0, -150), size=56, bold=True),
        button("Resume", "RESUME", centered(400, 80, 0, -40), [rm("Resume")], color=GREEN, keys=PAUSE_KEYS, **small),
        button("Retry", "RETRY", centered(400, 80, 0, 60), [rm("Retry")], color=ORANGE, **small),
        button("MainMenu", "MAIN MENU", centered(400, 80, 0, 160), [rm("MainMenu")], color=RED, **small)])
    win = panel("WinningPanel", centered(720, 640), color=OPAQUE, active=False, children=[
        label("Title", "YOU WON THE RACE!", centered(660, 80, 0, -225), size=52, bold=True, color=(1, 0.8, 0.2, 1)),
        label("Name", "", centered(600, 44, 0, -160), size=30, color=(0.8, 0.85, 1, 1)),
        label("TimeCaption", "TIME", centered(200, 44, -140, -105), size=28),
        label("Time", "", centered(260, 50, 90, -105), size=40, bold=True),
        label("MoneyCaption", "MONEY", centered(250, 44, -150, -45), size=28),
        label("GoldCaption", "GOLD", centered(250, 44, 150, -45), size=28),
        label("Money", "0", centered(250, 66, -150, 12), size=52, bold=True, color=(0.3, 0.65, 1, 1)),
        label("Gold", "0", centered(250, 66, 150, 12), size=52, bold=True, color=(1, 0.82, 0.2, 1)),
        label("Best", "", centered(520, 30, 0, 60), size=24, bold=True, color=(0.75, 0.9, 1, 1)),
        medal_line(93),
        button("Next", "NEXT", centered(420, 80, 0, 150), [rm("Next")], color=GREEN, **small),
        button("Retry", "RETRY", centered(200, 70, -110, 255), [rm("Retry")], color=ORANGE, **small),
        button("MainMenu", "MENU", centered(200, 70, 110, 255), [rm("MainMenu")], color=RED, **small)])
    fail = panel("FailPanel", centered(620, 470), color=OPAQUE, active=False, children=[
        label("Title", "RACE LOST", centered(520, 90, 0, -165), size=60, bold=True, color=(1, 0.35, 0.3, 1)),
        label("Name", "", centered(520, 44, 0, -98), size=30, color=(0.8, 0.85, 1, 1)),
        button("Retry", "RETRY", centered(400, 80, 0, -15), [rm("Retry")], color=ORANGE, **small),
        button("Next", "MAP", centered(400, 80, 0, 85), [rm("NextGame")], color=GREEN, **small),
        button("MainMenu", "MAIN MENU", centered(400, 80, 0, 185), [rm("MainMenu")], color=RED, **small)])
    return [pause, win, fail]


def finish_line(ref, rivals):
    """Decides the race; also saves the stopwatch as the player crosses it."""
    save = [binding("@DriveCanvas/Clock", "WatchTimer", "Timesave")]
    fx = [obj(f"Fireworks{i}", [{"type": "ParticleEmitter", "preset": "finish", "playOnAwake": True}],
              position=[x, 7, 4], active=False) for i, x in enumerate((-10, 10))]
    finish_cam = obj("FinishCamera", [{"type": "Camera", "fieldOfView": 58, "farClip": 900}],
                     position=[16, 6, 22], rotation=[12, 215, 0], active=False)
    banner = {"type": "MeshRenderer", "shape": "box", "color": [1, 1, 1, 1], "texture": "chequer",
              "textureLocal": True, "textureScale": [8, 1]}
    decide = {"type": "WinningTrigger", "positionfirstimage": "@DriveCanvas/FirstPlace",
              "lossmatchimage": "@DriveCanvas/RivalFirst", "MainCameraacc": "@DriveCamera",
              "FinishingCamera": "@FinishLine/FinishCamera",
              "Finishingparticle": [f"@FinishLine/Fireworks{i}" for i in range(2)], "gameManager": "@GameManager"}
    return arch("FinishLine", placer(ref, -FINISH_BEFORE, height=2.5, fit=True), banner,
                [decide, {"type": "TriggerEvents", "tagFilter": "Player", "drivenTo": True, "onEnter": save}], [finish_cam] + fx)


def track_marks(ref, length):
    """Waypoints for the live position and route points with distance markers."""
    finish = length - FINISH_BEFORE
    waypoints, route, markers = [], [], []
    d, k = START_AT + 90, 0
    while d < finish - 40:
        k += 1
        waypoints.append(obj(f"Waypoint{k}", [placer(ref, round(d, 1), height=2),
                                              {"type": "BoxCollider", "isTrigger": True, "size": [34, 6, 2]},
                                              {"type": "WaypointTrigger"}]))
        d += WAYPOINT_SPACING
    # The first marker lies just ahead of the grid, so the distance shows from the start; the
    # finish line itself is the last route point.
    stops = [START_AT, START_AT + 6]
    d = START_AT + MARKER_SPACING
    while d < finish - MARKER_SPACING * 0.5:
        stops.append(d)
        d += MARKER_SPACING
    stops.append(finish)
    for i, d in enumerate(stops):
        route.append(obj(f"RoutePoint{i}", [placer(ref, round(d, 1), height=1)]))
        if i:
            markers.append(obj(f"Marker{i}", [placer(ref, round(d, 1), height=2),
                                              {"type": "BoxCollider", "isTrigger": True, "size": [34, 6, 2]},
                                              {"type": "TriggerPOint"}]))
    return waypoints, route, markers


def circuit(n):
    plan = CIRCUITS[n - 1]
    look = plan["look"]
    pts, widths = loop_road(plan["seed"], plan["radius"])
    length = path_length(pts)
    ref = "@Track/Road"
    waypoints, route, markers = track_marks(ref, length)
    grid = [(START_AT + 14 + 10 * (i // 2), -2.8 if i % 2 == 0 else 2.8) for i in range(4)]
    rivals = []
    for i, (row, pace, share, lane) in enumerate(plan["rivals"]):
        at = placer(ref, round(grid[i][0], 1), grid[i][1], height=0.9)
        model = cars.CARS[row - 1]
        grip = round(share * 9.81 * model[5], 2)  # m/s^2 of sideways grip it plans its bends with
        rivals.append(rival(f"Rival{i + 1}", model, ref, pace, grip, lane, at))
    position = {"type": "PositionGameManager", "waypoint": [f"@Marks/Waypoints/Waypoint{k + 1}"
                                                            for k in range(len(waypoints))],
                "Position": "@DriveCanvas/RaceTag/PositionBox/Position"}
    for i in range(4):
        position[f"EnemyCar{i + 1}"] = f"@Rival{i + 1}"
    hide = [f"@DriveCanvas/{x}" for x in ("Controls", "PauseButton", "RewindButton", "BoostButton", "Speedo")]
    gm = {"type": "GameManager", "finishingtagstart": "@DriveCanvas/RaceTag", "FinishingtagFinal": "@DriveCanvas/FinalTag",
          "FinishingPaneltext": "@DriveCanvas/WinningPanel/Name", "FailPaneltext": "@DriveCanvas/FailPanel/Name",
          "GoldText": "@DriveCanvas/WinningPanel/Gold", "Pricetext": "@DriveCanvas/WinningPanel/Money",
          "time": "@DriveCanvas/WinningPanel/Time", "pausepanel": "@DriveCanvas/PausePanel",
          "WinningPanel": "@DriveCanvas/WinningPanel", "failpanel": "@DriveCanvas/FailPanel",
          "gameobjecthide": hide, "audioman": ["@Music", "@CountdownSound", "@Winningsound"]}
    ghost = {"type": "GhostRun", "gamemanager": "@GameManager:GameManager",
             "bestLabel": "@DriveCanvas/WinningPanel/Best", "ghostTemplate": "template:ghost", "circuit": n}
    medal = medal_award("@GameManager:GameManager", "@DriveCanvas/WinningPanel",
                        medals.times(calibrated("circuits", str(n))), circuit=n)
    manager = obj("GameManager", [gm, position, countdown([f"@Rival{i + 1}" for i in range(4)]), ghost, medal,
                                  wrong_way_notice("@GameManager:GameManager")])
    distance = obj("Distance", [{"type": "DistanceFormula",
                                 "distancepoints": [f"@Marks/Route/RoutePoint{i}" for i in range(len(route))],
                                 "leftdistance": "@DriveCanvas/RaceTag/DistanceBox/Distance"}])
    ys = [p[1] for p in pts]
    fall = obj("FallZone", [{"type": "BoxCollider", "isTrigger": True, "size": [6000, 20, 6000]},
                            {"type": "FallSystem"}], position=[-plan["radius"], min(ys) - 40, 0])
    watch = clock_box("0:00.0")
    watch["components"].append({"type": "WatchTimer", "Minutetext": "@DriveCanvas/Clock/Text"})
    ui = dashboard(rm("pauseaccess"), watch, hud() + panels())
    # Left of the stopwatch in the middle; upright, under it.
    ui["children"].append(upright(label("Place", f"CIRCUIT {n}  {LOOKS[look]['title']}",
                                        rect((0, 0), (0, 0), (20, 20), (480, 70)), size=30, bold=True, align=0,
                                        color=(1, 1, 1, 0.85)), rect((0, 0), (1, 0), (20, 104), (-140, 144))))
    start = obj("Start", [placer(ref, START_AT, height=0.9), spawner("circuit")])
    track = obj("Track", [], [road("Road", look, pts, widths, [0, 0, 0], closed=True),
                              obj("Scenery", [], scenery(look, ref, length, 2000 + n))])
    marks = obj("Marks", [], [obj("Waypoints", [], waypoints), obj("Route", [], route),
                              obj("Markers", [], markers)])
    xs = [p[0] for p in pts]
    zs = [p[2] for p in pts]
    centre = [(min(xs) + max(xs)) / 2, min(ys) - 0.4, (min(zs) + max(zs)) / 2]
    size = max(max(xs) - min(xs), max(zs) - min(zs))
    objects = ([lighting(look), manager, distance] + sounds() + cameras() + [ui] + loading_page()
               + [track, start, finish_line(ref, rivals), marks, fall] + rivals + backdrop(look, centre, size))
    return {"objects": objects}


def all_scenes():
    for n in range(1, len(CIRCUITS) + 1):
        yield f"circuit{n}.json", circuit(n)
