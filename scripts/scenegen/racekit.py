"""Pieces both race kinds of the environments and circuits share: the car templates they
spawn, the race camera, sounds, the dashboard and the countdown."""
import copy

import cars
from chapters import cameras
from racecanvas import DARK, PAUSE_KEYS, boost_button, countdown_figures, drive_controls, rewind_button, speed_readout
from showpieces import look_back_button, race_car, slow_motion_fx
from ui import binding, button, label, obj, panel, rect

GREEN = (0.15, 0.7, 0.3, 1)
RED = (0.85, 0.2, 0.2, 1)
ORANGE = (0.95, 0.55, 0.1, 1)
PINK = [0.95, 0.45, 0.65, 1]


def _without(template, kind):
    t = copy.deepcopy(template)
    t["components"] = [c for c in t["components"] if c["type"] != kind]
    return t


def templates():
    """Car variants: on a checkpoint course a blast wrecks the car (a wall never does, the
    courses have none that wreck); in a circuit a bump with a rival wrecks nothing."""
    for row in cars.CARS:
        base = race_car(cars.car(row))
        course = _without(base, "DestroyPlayerCar")
        course["components"].append({"type": "CarDestroyed", "car1": "template:wreck",
                                      "explosion": "template:explosion"})
        yield f"templates/course/{row[0]}.json", course
        yield f"templates/circuit/{row[0]}.json", _without(base, "DestroyPlayerCar")
    yield "templates/explosion.json", obj("explosion", [
        {"type": "ParticleEmitter", "preset": "explosion", "playOnAwake": True}])


def spawner(kind):
    spawn = {"type": "Spawncar"}
    for i in range(1, 13):
        spawn[f"car{i}"] = f"template:{kind}/car{i}"
    return spawn


def rival(name, kind_row, road_ref, pace, grip, lane, at):
    """A waypoint-driven rival car, tagged "Enemy", of one of the garage's models."""
    car = _without(cars.car(kind_row), "DestroyPlayerCar")
    car["name"] = name
    car["tag"] = "Enemy"
    drop = {"PlayerCarDriver", "TimeBody", "BoostForCar"}
    car["components"] = [c for c in car["components"] if c["type"] not in drop]
    for c in car["components"]:
        if c["type"] == "VehicleController":
            c["wheels"] = [w.replace(f"@{kind_row[0]}/", f"@{name}/") for w in c["wheels"]]
    for k in car.get("children", []):
        if k["name"] == "Flame":
            k["components"] = []
    car["components"].append({"type": "WaypointDriver", "route": road_ref, "loop": True, "paceKmh": pace,
                              "cornerGrip": grip, "lane": lane})
    car["components"].insert(0, at)
    return car


def sounds():
    return [obj("Music", [{"type": "AudioSource", "clip": "music", "loop": True, "volume": 0.15}]),
            obj("CountdownSound", [{"type": "AudioSource", "clip": "countdown", "playOnAwake": True}]),
            obj("Winningsound", [{"type": "AudioSource", "clip": "win", "playOnAwake": False}]),
            obj("BlastSound", [{"type": "AudioSource", "clip": "blast", "playOnAwake": False}])]


def camera():
    return cameras()


def countdown(extra_cars=()):
    return {"type": "CountDown", "countdown3": "@DriveCanvas/Count3", "countdown2": "@DriveCanvas/Count2",
            "countdown1": "@DriveCanvas/Count1", "GO": "@DriveCanvas/Go", "timerWatch": "@DriveCanvas/Clock",
            "pausebuttonVisible": "@DriveCanvas/PauseButton", "soundsource": "@Music", "go321": "@CountdownSound",
            "MainCamera": "@DriveCamera", "Camera1": "@IntroCamera", "ControllerUi": ["@DriveCanvas/Controls"],
            "controlcar": list(extra_cars)}


def dashboard(pause_binding, clock, extra):
    """The driving interface: controls, speed, rewind, boost, pause, the race clock and the
    countdown figures, then the race's own displays and panels."""
    pause = button("PauseButton", "II", rect((1, 0), (1, 0), (-120, 20), (-20, 120)), [pause_binding],
                   color=(0.1, 0.1, 0.15, 0.8), size=40, active=False, keys=PAUSE_KEYS)
    ui = obj("DriveCanvas", [{"type": "Canvas", "sortOrder": 0}, rect((0, 0), (1, 1), (0, 0), (0, 0)),
                             {"type": "DashboardSpeed", "label": "@DriveCanvas/Speedo/Speed"}],
             [drive_controls(), speed_readout(), clock, rewind_button(), boost_button(), look_back_button(), pause,
              slow_motion_fx()]
             + countdown_figures() + list(extra))
    return ui


def clock_box(text="0 : 0"):
    return panel("Clock", rect((0.5, 0), (0.5, 0), (-140, 15), (140, 85)), color=DARK, active=False, children=[
        label("Text", text, rect((0, 0), (1, 1), (0, 0), (0, 0)), size=44, bold=True)])


def painted_button(name, text, r, bind, keys=()):
    """A button whose face the controller paints: pink while waiting, green once pressed. The
    face is the child "Face"."""
    face = obj("Face", [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                        {"type": "Image", "color": list(PINK), "cornerRadius": 16, "raycastTarget": False}])
    return button(name, None, r, [bind], color=(0, 0, 0, 0.01), keys=keys, children=[
        face, label("Text", text, rect((0, 0), (1, 1), (0, 0), (0, 0)), size=30, bold=True)])
