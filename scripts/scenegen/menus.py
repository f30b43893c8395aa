"""The build list and the chapter controller's fields; the main menu and the map are in
mainmenu.py and mapping.py, the race interface in racecanvas.py."""
import mainmenu
import mapping
from ui import binding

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

GREEN = (0.15, 0.7, 0.3, 1)
RED = (0.85, 0.2, 0.2, 1)
ORANGE = (0.95, 0.55, 0.1, 1)


def gm(method, arg=None):
    return binding("@GameManager", "GameManagerForChapter", method, arg)


def chapter_controller(money, gold):
    c = {"type": "GameManagerForChapter",
         "startingpanel": "@DriveCanvas/StartPanel",
         "GoldText": "@DriveCanvas/FinishingPanel/Gold",
         "Pricetext": "@DriveCanvas/FinishingPanel/Money",
         "pausepanel": "@DriveCanvas/PausePanel",
         "FinishingPanel": "@DriveCanvas/FinishingPanel",
         "failpanel": "@DriveCanvas/FailPanel",
         "rewindButtonForm": "@DriveCanvas/RewindButton"}
    for i in range(23):
        c[f"Moneyprice{i + 1}"] = money[i]
        c[f"WiningGold{i + 1}"] = gold[i]
    return c


def all_scenes():
    yield "mainmenu.json", mainmenu.scene()
    yield "mapping.json", mapping.scene()
    import circuits, environments, racekit  # they build on this module's helpers
    yield from racekit.templates()
    yield from environments.all_scenes()
    yield from circuits.all_scenes()
