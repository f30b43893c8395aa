"""The build list, and every file the build writes: the scenes of the build list, the car
templates and the ad settings."""
import adscene
import chapters
import circuits
import environments
import mainmenu
import mapping
import racekit

BUILD = [
    ("mainmenu", "mainmenu.json"),
    ("MAPPING", "mapping.json"),
    ("Environment 1", "environment1.json"),
    ("Environment 2", "environment2.json"),
    ("Environment 3", "environment3.json"),
    ("Environment 4", "environment4.json"),
    ("Environment 5", "environment5.json"),
    ("RACE 01", "race01.json"),
    ("Race 02", "race02.json"),
    ("Circuit 1", "circuit1.json"),
    ("Circuit 2", "circuit2.json"),
    ("Circuit 3", "circuit3.json"),
]


def all_scenes():
    """(file name, content) of every file the build writes."""
    yield from racekit.templates()
    yield "mainmenu.json", mainmenu.scene()
    yield "mapping.json", mapping.scene()
    yield from environments.all_scenes()
    yield "race01.json", chapters.race01()
    yield "race02.json", chapters.race02()
    yield from circuits.all_scenes()
    yield "ads.json", adscene.settings()
    yield "build.json", {"scenes": [{"index": i, "name": n, "file": f} for i, (n, f) in enumerate(BUILD)]}
