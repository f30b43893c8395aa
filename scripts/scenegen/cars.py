"""The twelve car templates: low-poly bodies from primitives, each with its own tuning and colours.

Every car is a player car: tagged "Player", with the rewind recorder and the boost component on
its root, as the race expects of whatever the garage chose.
"""
import math
from collections import namedtuple

from ui import obj

# name, body colour, trim colour, mass (kg), engine force (N), tyre grip (about the sideways g),
# air drag (N per (m/s)^2: less is a higher top speed), body length, roof height, spoiler; then
# the body's shape (BODIES below), brake force (N) and driven wheels. Ordered by price: each car
# pulls harder, grips better or stops shorter than the one before, so each is quicker round a
# stage. Car 1 is the car the stage clocks are set with.
Car = namedtuple("Car", "name body trim mass force grip drag length roof spoiler style brake drive",
                 defaults=("saloon", 14000, "rear"))
CARS = [
    Car("car1", (0.85, 0.12, 0.1), (0.95, 0.95, 0.95), 1150, 8000, 1.6, 0.58, 4.2, 0.55, False, "hatch"),
    Car("car2", (0.1, 0.35, 0.85), (0.95, 0.8, 0.1), 1250, 9000, 1.66, 0.5, 4.5, 0.5, False, "saloon", 15000),
    Car("car3", (0.95, 0.75, 0.1), (0.1, 0.1, 0.12), 1050, 8400, 1.7, 0.47, 4.0, 0.52, True, "hatch", 14500),
    Car("car4", (0.1, 0.6, 0.3), (0.9, 0.9, 0.9), 1500, 11800, 1.78, 0.5, 4.6, 0.6, False, "pickup", 17500),
    Car("car5", (0.95, 0.45, 0.05), (0.15, 0.15, 0.2), 1300, 10600, 1.8, 0.4, 4.5, 0.5, False, "estate", 17000),
    Car("car6", (0.55, 0.15, 0.7), (0.95, 0.85, 0.3), 1280, 11000, 1.86, 0.36, 4.5, 0.48, True, "saloon", 17500),
    Car("car7", (0.92, 0.92, 0.95), (0.8, 0.1, 0.1), 1180, 10400, 1.95, 0.34, 4.1, 0.52, True, "rally", 17000, "all"),
    Car("car8", (0.12, 0.12, 0.14), (0.95, 0.55, 0.05), 1400, 13000, 1.96, 0.3, 4.6, 0.42, True, "coupe", 19500),
    Car("car9", (0.2, 0.75, 0.85), (0.1, 0.2, 0.4), 1320, 12800, 2.02, 0.27, 4.6, 0.5, False, "estate", 19500),
    Car("car10", (0.75, 0.75, 0.2), (0.2, 0.45, 0.15), 1200, 12200, 2.1, 0.24, 4.2, 0.52, True, "rally", 19000, "all"),
    Car("car11", (0.7, 0.05, 0.3), (0.95, 0.95, 0.95), 1250, 13600, 2.18, 0.2, 4.5, 0.42, True, "coupe", 21000),
    Car("car12", (0.85, 0.65, 0.35), (0.1, 0.1, 0.1), 1220, 14200, 2.3, 0.16, 4.6, 0.38, True, "supercar", 22000),
]

GLASS = (0.15, 0.2, 0.3)
DARK = (0.07, 0.07, 0.08)
HEAD = (1, 0.95, 0.7)
TAIL = (0.9, 0.1, 0.05)
WIDTH = 1.8
BELT = 0.25  # top of the lower body, where the glass starts
TRACK = 0.82  # wheel centres either side of the middle


def part(name, shape, pos, scale, color, rot=None, shadow=False, unlit=False):
    p = {"type": "MeshRenderer", "shape": shape, "color": list(color) + [1]}
    if shadow:
        p["castShadow"] = True
    if unlit:
        p["unlit"] = True
    pose = {"position": [round(v, 3) for v in pos], "scale": [round(v, 3) for v in scale]}
    if rot:
        pose["rotation"] = [round(v, 2) for v in rot]
    return obj(name, [p], **pose)


def slab(name, z0, z1, y0, y1, width, color, x=0.0, shadow=False):
    """A box from z0 to z1 (back to front) and y0 to y1."""
    return part(name, "box", [x, (y0 + y1) / 2, (z0 + z1) / 2], [width, y1 - y0, z1 - z0], color, shadow=shadow)


def slope(name, lower, upper, width, thick, color):
    """A plate whose top face runs from the point lower (z, y) up to upper: a windscreen, a rear
    window, a raked nose. Its thickness hangs under that line, into the body, so seen from the
    side it fills the triangle under the glass."""
    (z0, y0), (z1, y1) = lower, upper
    dz, dy = z1 - z0, y1 - y0
    length = math.hypot(dz, dy)
    nz, ny = dy / length, -dz / length  # unit normal pointing up and away from the car
    if ny > 0:
        nz, ny = -nz, -ny
    cz, cy = (z0 + z1) / 2 + nz * thick / 2, (y0 + y1) / 2 + ny * thick / 2
    pitch = -math.degrees(math.atan2(dy, dz))
    if pitch > 90:
        pitch -= 180
    elif pitch < -90:
        pitch += 180
    return part(name, "box", [0, cy, cz], [width, thick, length], color, rot=[pitch, 0, 0])


def greenhouse(back, front, rake_back, rake_front, roof, color, width=1.5, base=BELT):
    """Cabin glass and roof: raked screens at both ends, side windows, the roof panel and a
    pillar in body colour between the doors."""
    top = base + roof
    rb, rf = back + rake_back, front - rake_front
    return [
        slab("Cabin", rb, rf, base, top - 0.04, width, GLASS),
        slope("Windscreen", (front, base), (rf, top - 0.02), width - 0.04, 0.35, GLASS),
        slope("RearWindow", (back, base), (rb, top - 0.02), width - 0.04, 0.35, GLASS),
        slab("Roof", rb - 0.04, rf + 0.04, top - 0.05, top + 0.02, width + 0.04, color),
        slab("Pillar", (rb + rf) / 2 - 0.07, (rb + rf) / 2 + 0.07, base, top - 0.03, width + 0.03, color),
    ]


def lights(half, front_y=0.06, rear_y=0.1, spread=0.6, size=0.34):
    return [part("LampLeft", "box", [-spread, front_y, half], [size, 0.13, 0.06], HEAD, unlit=True),
            part("LampRight", "box", [spread, front_y, half], [size, 0.13, 0.06], HEAD, unlit=True),
            part("TailLeft", "box", [-spread, rear_y, -half], [size, 0.12, 0.06], TAIL, unlit=True),
            part("TailRight", "box", [spread, rear_y, -half], [size, 0.12, 0.06], TAIL, unlit=True)]


def lower_body(c, half, top=BELT, bottom=-0.25):
    return [slab("Body", -half, half, bottom, top, WIDTH, c.body, shadow=True),
            slab("BumperFront", half - 0.12, half + 0.04, bottom - 0.04, bottom + 0.16, WIDTH + 0.04, DARK),
            slab("BumperRear", -half - 0.04, -half + 0.12, bottom - 0.04, bottom + 0.16, WIDTH + 0.04, DARK),
            slab("Grille", half - 0.02, half + 0.02, 0.0, 0.14, 0.7, DARK)]


def wing(c, half, height=0.7, depth=0.35):
    """A rear wing on two struts."""
    z = -half + 0.22
    return [slab("Spoiler", z - depth / 2, z + depth / 2, height, height + 0.06, 1.7, c.trim),
            slab("WingStrutLeft", z - 0.05, z + 0.05, BELT, height, 0.06, DARK, x=-0.55),
            slab("WingStrutRight", z - 0.05, z + 0.05, BELT, height, 0.06, DARK, x=0.55)]


def hatch(c, half):
    """Short nose, tall cabin to an upright tail."""
    parts = lower_body(c, half) + greenhouse(-half + 0.12, half - 1.25, 0.3, 0.65, c.roof, c.body)
    parts.append(slab("Stripe", -half, half - 1.25, BELT, BELT + 0.01, 0.3, c.trim))
    if c.spoiler:
        parts.append(slab("Spoiler", -half + 0.1, -half + 0.42, BELT + c.roof - 0.02, BELT + c.roof + 0.04, 1.5,
                          c.trim))
    return parts + lights(half)


def saloon(c, half):
    """Three boxes: bonnet, cabin, boot."""
    parts = lower_body(c, half) + greenhouse(-half + 0.95, half - 1.35, 0.45, 0.6, c.roof, c.body)
    parts.append(slab("Stripe", -half + 0.02, half - 0.02, 0.05, 0.11, WIDTH + 0.02, c.trim))
    if c.spoiler:
        parts.append(slab("Spoiler", -half + 0.05, -half + 0.35, BELT + 0.02, BELT + 0.08, 1.6, c.trim))
    return parts + lights(half)


def estate(c, half):
    """A saloon's nose with the roof carried to the tail, rails on top."""
    parts = lower_body(c, half) + greenhouse(-half + 0.1, half - 1.35, 0.12, 0.6, c.roof, c.body)
    top = BELT + c.roof + 0.02
    parts += [slab("RailLeft", -half + 0.35, half - 2.0, top, top + 0.06, 0.06, DARK, x=-0.62),
              slab("RailRight", -half + 0.35, half - 2.0, top, top + 0.06, 0.06, DARK, x=0.62),
              slab("Stripe", -half + 0.02, half - 0.02, 0.05, 0.11, WIDTH + 0.02, c.trim)]
    return parts + lights(half)


def pickup(c, half):
    """A tall cab up front and an open load bed behind it."""
    bed_top, cab_back = 0.62, -0.35
    parts = lower_body(c, half, top=0.32) + greenhouse(cab_back, half - 1.25, 0.04, 0.45, c.roof, c.body, base=0.32)
    parts += [slab("BedFloor", -half + 0.1, cab_back - 0.02, 0.3, 0.34, 1.6, DARK),
              slab("BedLeft", -half, cab_back, 0.32, bed_top, 0.1, c.body, x=-0.85),
              slab("BedRight", -half, cab_back, 0.32, bed_top, 0.1, c.body, x=0.85),
              slab("Tailgate", -half, -half + 0.1, 0.32, bed_top, WIDTH, c.body),
              slab("BedFront", cab_back - 0.08, cab_back, 0.32, bed_top + 0.08, WIDTH, c.body),
              slab("Stripe", -half + 0.02, half - 0.02, 0.08, 0.16, WIDTH + 0.02, c.trim),
              slab("Bar", -half + 0.9, -half + 1.0, bed_top, bed_top + 0.35, 1.5, DARK)]
    return parts + lights(half, front_y=0.12, rear_y=0.45, spread=0.78, size=0.2)


def rally(c, half):
    """A hatch on its toes: lamps on the roof, a bonnet scoop, mud flaps, a number on the door."""
    parts = hatch(c._replace(spoiler=False), half)
    top = BELT + c.roof + 0.02
    front = half - 1.25 - 0.65
    parts += [slab("LightBar", front - 0.12, front + 0.02, top, top + 0.06, 1.3, DARK)]
    for i, x in enumerate((-0.45, -0.15, 0.15, 0.45)):
        parts.append(part(f"RoofLamp{i + 1}", "cylinder", [x, top + 0.11, front + 0.02], [0.24, 0.06, 0.24],
                          HEAD, rot=[90, 0, 0], unlit=True))
    parts += [slab("Scoop", half - 0.95, half - 0.55, BELT, BELT + 0.1, 0.5, DARK),
              slab("FlapLeft", -half + 0.45, -half + 0.5, -0.5, -0.2, 0.35, DARK, x=-TRACK),
              slab("FlapRight", -half + 0.45, -half + 0.5, -0.5, -0.2, 0.35, DARK, x=TRACK),
              part("NumberLeft", "cylinder", [-WIDTH / 2 - 0.01, 0.0, -0.2], [0.42, 0.02, 0.42], (0.95, 0.95, 0.95),
                   rot=[0, 0, 90]),
              part("NumberRight", "cylinder", [WIDTH / 2 + 0.01, 0.0, -0.2], [0.42, 0.02, 0.42], (0.95, 0.95, 0.95),
                   rot=[0, 0, 90])]
    return parts + wing(c, half, height=BELT + c.roof + 0.02, depth=0.3)


def coupe(c, half):
    """Long bonnet, low roof, a fastback falling to a short tail."""
    parts = lower_body(c, half, top=0.2) + greenhouse(-half + 0.55, half - 1.7, 0.95, 0.75, c.roof, c.body,
                                                       width=1.46, base=0.2)
    parts += [slab("StripeLeft", -half, half, 0.2, 0.21, 0.18, c.trim, x=-0.22),
              slab("StripeRight", -half, half, 0.2, 0.21, 0.18, c.trim, x=0.22),
              slab("Bulge", half - 1.5, half - 0.45, 0.2, 0.27, 0.6, c.body)]
    if c.spoiler:
        parts.append(slab("Spoiler", -half + 0.02, -half + 0.3, 0.2, 0.28, 1.7, c.trim))
    return parts + lights(half, front_y=0.02, rear_y=0.06, spread=0.62, size=0.38)


def supercar(c, half):
    """Wedge nose, a low cabin set forward, intakes in the flanks and a tall wing."""
    bottom, top = -0.25, 0.12
    parts = [slab("Body", -half, half - 0.9, bottom, top, WIDTH, c.body, shadow=True),
             slope("Nose", (half, -0.05), (half - 0.95, top), WIDTH, 0.35, c.body),
             slab("BumperRear", -half - 0.04, -half + 0.12, bottom - 0.04, bottom + 0.12, WIDTH + 0.04, DARK),
             slab("Splitter", half - 0.6, half + 0.06, bottom - 0.04, bottom + 0.02, WIDTH + 0.04, DARK)]
    parts += greenhouse(-half + 1.35, half - 1.15, 1.0, 0.85, c.roof, c.body, width=1.4, base=top)
    parts += [slab("IntakeLeft", -0.9, -0.2, -0.12, 0.06, 0.04, DARK, x=-WIDTH / 2 - 0.01),
              slab("IntakeRight", -0.9, -0.2, -0.12, 0.06, 0.04, DARK, x=WIDTH / 2 + 0.01),
              slab("EngineCover", -half + 0.3, -half + 1.35, top, top + 0.06, 1.2, DARK),
              part("LampLeft", "box", [-0.62, 0.0, half - 0.42], [0.42, 0.05, 0.3], HEAD, rot=[-10, 0, 0], unlit=True),
              part("LampRight", "box", [0.62, 0.0, half - 0.42], [0.42, 0.05, 0.3], HEAD, rot=[-10, 0, 0], unlit=True),
              slab("TailBar", -half - 0.01, -half + 0.04, 0.0, 0.08, 1.5, TAIL)]
    for p in parts:
        if p["name"] == "TailBar":
            p["components"][0]["unlit"] = True
    return parts + wing(c, half, height=0.55, depth=0.4)


BODIES = {"hatch": hatch, "saloon": saloon, "estate": estate, "pickup": pickup, "rally": rally, "coupe": coupe,
          "supercar": supercar}


def wheel(name, x, z, rim):
    tyre = (0.08, 0.08, 0.09)
    return obj(name, [], [part("Tyre", "cylinder", [0, 0, 0], [0.68, 0.3, 0.68], tyre, rot=[0, 0, 90]),
                          part("Hub", "cylinder", [0.13 if x > 0 else -0.13, 0, 0], [0.4, 0.06, 0.4], rim,
                               rot=[0, 0, 90]),
                          # A spoke across the rim, so the wheel is seen to turn.
                          part("Spoke", "box", [0.165 if x > 0 else -0.165, 0, 0], [0.02, 0.36, 0.07], DARK)],
               position=[x, -0.25, z])


def car(row):
    c = Car(*row)
    name, half = c.name, c.length / 2
    wheel_z = half - 0.8
    parts = BODIES[c.style](c, half)
    rim = (0.75, 0.75, 0.78) if c.style not in ("rally", "supercar", "coupe") else c.trim
    wheels = [wheel("WheelFL", -TRACK, wheel_z, rim), wheel("WheelFR", TRACK, wheel_z, rim),
              wheel("WheelRL", -TRACK, -wheel_z, rim), wheel("WheelRR", TRACK, -wheel_z, rim)]
    # Shown for each boost: its whoosh sounds every time it comes on.
    flame = obj("Flame", [{"type": "ParticleEmitter", "preset": "boost"},
                          {"type": "AudioSource", "clip": "boost", "playOnAwake": True, "volume": 0.7}], active=False,
                position=[0, 0, -half - 0.2])
    drive = {"type": "VehicleController", "maxspeed": 220, "engineForce": c.force, "frictionSlip": c.grip,
             "dragCoefficient": c.drag,
             "wheelPositions": [[-TRACK, -0.25, wheel_z], [TRACK, -0.25, wheel_z], [-TRACK, -0.25, -wheel_z],
                                [TRACK, -0.25, -wheel_z]],
             "wheels": [f"@{name}/WheelFL", f"@{name}/WheelFR", f"@{name}/WheelRL", f"@{name}/WheelRR"]}
    if c.brake != 14000:
        drive["brakeForce"] = c.brake
    if c.drive != "rear":
        drive["drive"] = c.drive
    comps = [
        {"type": "Rigidbody", "mass": c.mass, "centerOfMass": [0, -0.35, 0]},
        {"type": "BoxCollider", "size": [WIDTH, 0.6, c.length]},
        drive,
        {"type": "PlayerCarDriver"},
        {"type": "TimeBody", "recordTime": 5},
        {"type": "BoostForCar", "BoostParticle": [f"@{name}/Flame"], "boostspeed": 600},
        {"type": "AudioSource", "clip": "engine", "loop": True, "playOnAwake": True, "volume": 0.35},
        {"type": "EngineHum"},
        {"type": "AudioSource", "clip": "crash", "playOnAwake": False, "volume": 0.8},
        {"type": "AudioSource", "clip": "scrape", "loop": True, "playOnAwake": False, "volume": 0.5},
        {"type": "ContactSounds"},
        # Hitting a hazard (tagged "Wall") or a rival wrecks the car.
        {"type": "DestroyPlayerCar", "EnterDestsructableObject": "template:wreck"},
    ]
    return obj(name, comps, parts + wheels + [flame], tag="Player")


def wreck():
    """What is left of a car that hit a hazard: a charred shell, still burning."""
    soot = (0.12, 0.11, 0.1)
    return obj("wreck", [{"type": "BoxCollider", "size": [1.8, 0.6, 4.2]},
                         {"type": "AudioSource", "clip": "blast", "playOnAwake": True, "volume": 0.8}], [
        part("Shell", "box", [0, 0, 0], [1.8, 0.45, 4.1], soot),
        part("Cabin", "box", [0.1, 0.45, -0.3], [1.4, 0.4, 1.7], (0.08, 0.08, 0.08), rot=[0, 0, 6]),
        obj("Fire", [{"type": "ParticleEmitter", "preset": "explosion", "playOnAwake": True}], position=[0, 0.6, 0]),
    ])


def ghost():
    """The best run's car: a see-through body with no physics, so nothing can touch it."""
    glass = (0.55, 0.8, 1)
    def see_through(name, pos, scale):
        return obj(name, [{"type": "MeshRenderer", "shape": "box", "color": list(glass) + [0.35], "unlit": True}],
                   position=pos, scale=scale)
    return obj("ghost", [], [see_through("Body", [0, 0, 0], [1.8, 0.5, 4.2]),
                             see_through("Cabin", [0, 0.52, -0.2], [1.5, 0.55, 1.9])])

