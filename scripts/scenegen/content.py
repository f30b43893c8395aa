"""What the game holds, counted once: the chapters, environments, free layouts and circuits. Every
generator module counts from these tables, and the build writes them beside the build list as
content.json, from which the game, its verifiers, the economy run and the benchmarks count.

Adding a circuit or a free layout is one row here; its scene follows from the row. The counts
the game's stored keys and numbered fields fix (twelve cars, 23 stages split 15 and 8 between the
chapter scenes, five environments) may not change: the game checks them at start-up.
"""
import cars

# The chapter scenes: build name, file, and their stages, which follow one another along one route.
CHAPTERS = [
    dict(scene="RACE 01", file="race01.json", stages=15),
    dict(scene="Race 02", file="race02.json", stages=8),
]

# The environments, in build order: their look (looks.py), the number of chapter stages on the
# map's stage panel of each, in stage order, and the panel's accent colour.
ENVIRONMENTS = [
    dict(look="hills", stages=5, accent=(0.3, 0.75, 0.3, 1)),
    dict(look="canyon", stages=5, accent=(0.85, 0.35, 0.2, 1)),
    dict(look="snow", stages=5, accent=(0.55, 0.7, 0.95, 1)),
    dict(look="coast", stages=4, accent=(0.15, 0.5, 0.9, 1)),
    dict(look="dusk", stages=4, accent=(0.6, 0.3, 0.7, 1)),
]

# The free-ride layouts every environment holds: road length in metres before the environment's
# own 40 m each, and the environments whose copy has a sliding deck on the opening straight.
FREE_LAYOUTS = [
    dict(length=800, deck=(4,)),
    dict(length=910),
    dict(length=1020),
    dict(length=1130, deck=(4,)),
    dict(length=1240),
    dict(length=1350),
]

# The circuits: look, radius (m), seed; rivals: (car, pace km/h, share of its tyres' grip it
# dares in bends, lane).
CIRCUITS = [
    dict(look="coast", radius=420, seed=31,
         rivals=[(2, 175, 0.72, -2.5), (4, 165, 0.64, 2.5), (6, 155, 0.58, -2.5), (8, 145, 0.52, 2.5)]),
    dict(look="canyon", radius=380, seed=47,
         rivals=[(3, 165, 0.57, -2.5), (5, 160, 0.55, 2.5), (9, 150, 0.5, -2.5), (11, 140, 0.45, 2.5)]),
    dict(look="snow", radius=300, seed=58,
         rivals=[(7, 140, 0.55, -2.5), (10, 136, 0.5, 2.5), (12, 132, 0.46, -2.5), (1, 130, 0.56, 2.5)]),
]

# The checkpoint level list of the main menu: level l runs the course of environment
# (l - 1) % 5 + 1 against that environment's clock for level l (its stage key holds l).
LEVELS = 10

STAGES = sum(c["stages"] for c in CHAPTERS)


def first_stages(rows):
    """The first stage of each row, the rows holding consecutive stages from stage 1."""
    firsts, n = [], 1
    for r in rows:
        firsts.append(n)
        n += r["stages"]
    return firsts


def environment_scene(n):
    return f"Environment {n}"


def circuit_scene(n):
    return f"Circuit {n}"


def build_list():
    """(name, file) of every scene by build index: the menu, the map, the environments, the
    chapters, the circuits."""
    return ([("mainmenu", "mainmenu.json"), ("MAPPING", "mapping.json")]
            + [(environment_scene(n), f"environment{n}.json") for n in range(1, len(ENVIRONMENTS) + 1)]
            + [(c["scene"], c["file"]) for c in CHAPTERS]
            + [(circuit_scene(n), f"circuit{n}.json") for n in range(1, len(CIRCUITS) + 1)])


def build_index(scene):
    return next(i for i, (name, _) in enumerate(build_list()) if name == scene)


def manifest(titles):
    """content.json; titles: each look's display name."""
    return {
        "cars": len(cars.CARS),
        "stages": STAGES,
        "levels": LEVELS,
        "chapters": [{"scene": c["scene"], "firstStage": f, "stages": c["stages"]}
                     for c, f in zip(CHAPTERS, first_stages(CHAPTERS))],
        "environments": [{"number": n, "scene": environment_scene(n), "title": titles[e["look"]], "firstStage": f,
                          "stages": e["stages"], "freeLayouts": len(FREE_LAYOUTS)}
                         for n, (e, f) in enumerate(zip(ENVIRONMENTS, first_stages(ENVIRONMENTS)), start=1)],
        "circuits": [{"number": n, "scene": circuit_scene(n), "title": titles[c["look"]]}
                     for n, c in enumerate(CIRCUITS, start=1)],
    }
