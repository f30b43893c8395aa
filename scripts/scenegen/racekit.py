"""Pieces every race kind shares: the car templates it spawns and the spawner, rival cars, the
race cameras, sounds, the dashboard and the countdown."""
import copy

import cars
from palette import HUD, PINK
from racehud import (PAUSE_KEYS, boost_button, countdown_figures, drive_controls, look_back_button, rewind_button, slow_motion_fx,
                     wrong_way,
                     speed_readout)
from ui import button, label, obj, panel, rect


def _without(template, kind):
    t = copy.deepcopy(template)
    t["components"] = [c for c in t["components"] if c["type"] != kind]
    return t


def templates():
    """Every car template: the chapter stages' cars, which a hazard wrecks, and the variants of
    the other race kinds: on a checkpoint course a blast wrecks the car (a wall never does, the
    courses have none that wreck); in a circuit a bump with a rival wrecks nothing."""
    for row in cars.CARS:
        yield f"templates/{row[0]}.json", race_car(cars.car(row))
    yield "templates/wreck.json", cars.wreck()
    yield "templates/ghost.json", cars.ghost()
    for row in cars.CARS:
        base = race_car(cars.car(row))
        course = _without(base, "DestroyPlayerCar")
        course["components"].append({"type": "CarDestroyed", "car1": "template:wreck",
                                      "explosion": "template:explosion"})
        yield f"templates/course/{row[0]}.json", course
        yield f"templates/circuit/{row[0]}.json", _without(base, "DestroyPlayerCar")
    yield "templates/explosion.json", obj("explosion", [
        {"type": "ParticleEmitter", "preset": "explosion", "playOnAwake": True}])


def spawner(kind=None):
    """Creates the car chosen in the garage; kind picks the race kind's variants of the templates."""
    spawn = {"type": "Spawncar"}
    for row in cars.CARS:
        spawn[row[0]] = f"template:{kind}/{row[0]}" if kind else f"template:{row[0]}"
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
              slow_motion_fx(), wrong_way()]
             + countdown_figures() + list(extra))
    return ui


def clock_box(text="0:00"):
    return panel("Clock", rect((0.5, 0), (0.5, 0), (-140, 15), (140, 85)), color=HUD, active=False, children=[
        label("Text", text, rect((0, 0), (1, 1), (0, 0), (0, 0)), size=44, bold=True)])


def painted_button(name, text, r, bind, keys=()):
    """A button whose face the controller paints: pink while waiting, green once pressed. The
    face is the child "Face"."""
    face = obj("Face", [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                        {"type": "Image", "color": list(PINK), "cornerRadius": 16, "raycastTarget": False}])
    return button(name, None, r, [bind], color=(0, 0, 0, 0.01), keys=keys, children=[
        face, label("Text", text, rect((0, 0), (1, 1), (0, 0), (0, 0)), size=30, bold=True)])


def cameras(intro_at=None):
    """The chase camera and the countdown's view: circling the car, or fixed above intro_at."""
    cams = [obj("DriveCamera", [{"type": "Camera", "fieldOfView": 62, "farClip": 900},
                                {"type": "ChaseCamera"},
                                {"type": "SpeedWarp", "inputs": "@DriveCanvas", "particleWarp": ["@DriveCamera/SpeedLines"],
                                 "particlesetSpeed": 120},
                                {"type": "SpeedFeel", "speedLines": "@DriveCamera/SpeedLines"}],
                tag="MainCamera", position=[0, 5, -10],
                children=[obj("SpeedLines", [{"type": "ParticleEmitter", "preset": "speedlines"}],
                              active=False, position=[0, 0, 6])])]
    if intro_at is None:
        cams.append(intro_camera())
    else:
        x, y, z = intro_at
        cams.append(obj("IntroCamera", [{"type": "Camera", "fieldOfView": 55, "depth": 1}],
                        position=[x + 30, y + 22, z - 35], rotation=[25, -40, 0]))
    return cams


def rear_camera():
    """The car's look-back view, a strip at the top of the screen; off until the control is held."""
    return obj("RearCamera", [{"type": "Camera", "fieldOfView": 55, "depth": 5, "nearClip": 0.5,
                               "farClip": 600, "viewportMin": [0.35, 0.14], "viewportMax": [0.65, 0.34]}],
               position=[0, 1.2, -0.4], rotation=[0, 180, 0])


def intro_camera():
    """The countdown's view: circles the car on the grid until the release switches to the race
    camera (the countdown shows and hides it)."""
    return obj("IntroCamera", [{"type": "Camera", "fieldOfView": 55, "depth": 1, "farClip": 900},
                               {"type": "IntroOrbit"}], active=False)


def race_car(template):
    """A car template as the player races it: rear view and slow motion on contact."""
    template["children"] = list(template.get("children", [])) + [rear_camera()]
    template["components"].append({"type": "OnPlayerColliderEfffect", "cameraFxPath": "DriveCanvas/SlowMotionFx"})
    return template
