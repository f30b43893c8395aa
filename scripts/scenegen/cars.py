"""The twelve car templates: low-poly bodies from primitives, each with its own tuning and colours.

Every car is a player car: tagged "Player", with the rewind recorder and the boost component on
its root, as the race expects of whatever the garage chose.
"""
from ui import obj

# name, body colour, trim colour, mass (kg), engine force (N), tyre grip (about the sideways g),
# air drag (N per (m/s)^2: less is a higher top speed), body length, roof height, spoiler
CARS = [
    ("car1", (0.85, 0.12, 0.1), (0.95, 0.95, 0.95), 1150, 8000, 1.6, 0.58, 4.2, 0.55, False),
    ("car2", (0.1, 0.35, 0.85), (0.95, 0.8, 0.1), 1200, 8400, 1.66, 0.556, 4.3, 0.55, True),
    ("car3", (0.95, 0.75, 0.1), (0.1, 0.1, 0.12), 1100, 8800, 1.71, 0.532, 4.0, 0.5, False),
    ("car4", (0.1, 0.6, 0.3), (0.9, 0.9, 0.9), 1250, 9200, 1.77, 0.508, 4.4, 0.6, True),
    ("car5", (0.95, 0.45, 0.05), (0.15, 0.15, 0.2), 1180, 9600, 1.82, 0.484, 4.2, 0.5, True),
    ("car6", (0.55, 0.15, 0.7), (0.95, 0.85, 0.3), 1220, 10000, 1.88, 0.46, 4.3, 0.52, False),
    ("car7", (0.92, 0.92, 0.95), (0.8, 0.1, 0.1), 1150, 10400, 1.93, 0.436, 4.1, 0.48, True),
    ("car8", (0.12, 0.12, 0.14), (0.95, 0.55, 0.05), 1300, 10800, 1.99, 0.412, 4.5, 0.55, True),
    ("car9", (0.2, 0.75, 0.85), (0.1, 0.2, 0.4), 1200, 11200, 2.04, 0.388, 4.2, 0.5, False),
    ("car10", (0.75, 0.75, 0.2), (0.2, 0.45, 0.15), 1240, 11600, 2.1, 0.364, 4.3, 0.5, True),
    ("car11", (0.7, 0.05, 0.3), (0.95, 0.95, 0.95), 1180, 12000, 2.15, 0.34, 4.4, 0.46, True),
    ("car12", (0.85, 0.65, 0.35), (0.1, 0.1, 0.1), 1260, 12400, 2.21, 0.316, 4.6, 0.45, True),
]


def part(name, shape, pos, scale, color, rot=None, shadow=False):
    p = {"type": "MeshRenderer", "shape": shape, "color": list(color) + [1]}
    if shadow:
        p["castShadow"] = True
    pose = {"position": pos, "scale": scale}
    if rot:
        pose["rotation"] = rot
    return obj(name, [p], **pose)


def wheel(name, x, z):
    tyre = (0.08, 0.08, 0.09)
    return obj(name, [], [part("Tyre", "cylinder", [0, 0, 0], [0.68, 0.3, 0.68], tyre, rot=[0, 0, 90]),
                          part("Hub", "cylinder", [0.13 if x > 0 else -0.13, 0, 0], [0.36, 0.06, 0.36],
                               (0.75, 0.75, 0.78), rot=[0, 0, 90])],
               position=[x, -0.25, z])


def car(row):
    name, body, trim, mass, force, grip, drag, length, roof, spoiler = row
    half = length / 2
    wheel_z = half - 0.8
    parts = [
        part("Body", "box", [0, 0, 0], [1.8, 0.5, length], body, shadow=True),
        part("Cabin", "box", [0, 0.25 + roof / 2, -0.2], [1.5, roof, length * 0.45], body),
        part("Glass", "box", [0, 0.27 + roof / 2, 0.05], [1.45, roof * 0.8, length * 0.36], (0.15, 0.2, 0.3)),
        part("Stripe", "box", [0, 0.26, 0], [0.35, 0.02, length * 0.98], trim),
        part("LampLeft", "box", [-0.6, 0.05, half], [0.35, 0.15, 0.05], (1, 0.95, 0.7)),
        part("LampRight", "box", [0.6, 0.05, half], [0.35, 0.15, 0.05], (1, 0.95, 0.7)),
        part("TailLeft", "box", [-0.6, 0.08, -half], [0.35, 0.12, 0.05], (0.9, 0.1, 0.05)),
        part("TailRight", "box", [0.6, 0.08, -half], [0.35, 0.12, 0.05], (0.9, 0.1, 0.05)),
    ]
    if spoiler:
        parts.append(part("Spoiler", "box", [0, 0.65, -half + 0.2], [1.7, 0.06, 0.35], trim))
    wheels = [wheel("WheelFL", -0.82, wheel_z), wheel("WheelFR", 0.82, wheel_z),
              wheel("WheelRL", -0.82, -wheel_z), wheel("WheelRR", 0.82, -wheel_z)]
    # Shown for each boost: its whoosh sounds every time it comes on.
    flame = obj("Flame", [{"type": "ParticleEmitter", "preset": "boost"},
                          {"type": "AudioSource", "clip": "boost", "playOnAwake": True, "volume": 0.7}], active=False,
                position=[0, 0, -half - 0.2])
    comps = [
        {"type": "Rigidbody", "mass": mass, "centerOfMass": [0, -0.35, 0]},
        {"type": "BoxCollider", "size": [1.8, 0.6, length]},
        {"type": "VehicleController", "maxspeed": 220, "engineForce": force, "frictionSlip": grip,
         "dragCoefficient": drag,
         "wheelPositions": [[-0.82, -0.25, wheel_z], [0.82, -0.25, wheel_z], [-0.82, -0.25, -wheel_z],
                            [0.82, -0.25, -wheel_z]],
         "wheels": [f"@{name}/WheelFL", f"@{name}/WheelFR", f"@{name}/WheelRL", f"@{name}/WheelRR"]},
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

