"""The build list, the placeholder scenes and the chapter race interface; the main menu and the map
are in mainmenu.py and mapping.py."""
import mainmenu
import mapping
from ui import (binding, button, canvas, centered, label, obj, panel, rect, stretch)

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

BG = (0.05, 0.09, 0.18, 1)
BG2 = (0.01, 0.02, 0.05, 1)
GREEN = (0.15, 0.7, 0.3, 1)
RED = (0.85, 0.2, 0.2, 1)
ORANGE = (0.95, 0.55, 0.1, 1)


def changer():
    return obj("Scenes", [{"type": "SceneChanger"}])


def to_scene(index):
    return binding("@Scenes", "SceneChanger", "LoadScene", index)


def placeholder(title):
    ui = canvas("Canvas", [
        panel("Background", stretch(), color=BG, color2=BG2, radius=0),
        label("Title", title, centered(1000, 100, 0, -60), size=64, bold=True),
        label("Note", "This stage is being built.", centered(1000, 60, 0, 30), size=30),
        button("BackButton", "MAIN MENU", centered(360, 90, 0, 160), [to_scene(0)], color=RED),
    ])
    return {"objects": [changer(), ui]}


def gm(method, arg=None):
    return binding("@GameManager", "GameManagerForChapter", method, arg)


def chapter_interface():
    """DriveCanvas of the controller fixture: pause, rewind and the result panels."""
    return canvas("DriveCanvas", [
        button("PauseButton", "II", rect((1, 0), (1, 0), (-120, 20), (-20, 120)), [gm("PausetheGame")],
               color=(0.1, 0.1, 0.15, 0.8), size=40),
        button("RewindButton", "REWIND", rect((0, 1), (0, 1), (30, -250), (210, -170)), [],
               color=(0.45, 0.25, 0.85, 0.9), size=30),
    ] + chapter_panels())


def chapter_panels():
    small = dict(size=30)
    return [
        panel("StartPanel", centered(700, 200, 0, -150), children=[
            label("Text", "GET READY", stretch(), size=64, bold=True, color=(1, 0.8, 0.2, 1))]),
        panel("PausePanel", centered(620, 460), active=False, children=[
            label("Title", "PAUSED", centered(500, 80, 0, -150), size=56, bold=True),
            button("Resume", "RESUME", centered(400, 80, 0, -40), [gm("ResumetheGame")], color=GREEN, **small),
            button("Retry", "RETRY", centered(400, 80, 0, 60), [gm("ResetTheGame")], color=ORANGE, **small),
            button("MainMenu", "MAIN MENU", centered(400, 80, 0, 160), [gm("MainMenutheGame")], color=RED, **small),
        ]),
        panel("FinishingPanel", centered(700, 520), active=False, children=[
            label("Title", "STAGE CLEAR!", centered(600, 90, 0, -190), size=60, bold=True, color=(1, 0.8, 0.2, 1)),
            label("MoneyCaption", "MONEY", centered(250, 50, -150, -90), size=28),
            label("GoldCaption", "GOLD", centered(250, 50, 150, -90), size=28),
            label("Money", "0", centered(250, 70, -150, -30), size=52, bold=True, color=(0.3, 0.65, 1, 1)),
            label("Gold", "0", centered(250, 70, 150, -30), size=52, bold=True, color=(1, 0.82, 0.2, 1)),
            button("Next", "NEXT", centered(420, 80, 0, 80), [gm("NextGame")], color=GREEN, **small),
            button("Retry", "RETRY", centered(200, 70, -110, 190), [gm("ResetTheGame")], color=ORANGE, **small),
            button("MainMenu", "MENU", centered(200, 70, 110, 190), [gm("MainMenutheGame")], color=RED, **small),
        ]),
        panel("FailPanel", centered(620, 400), active=False, children=[
            label("Title", "TIME UP", centered(500, 90, 0, -120), size=60, bold=True, color=(1, 0.35, 0.3, 1)),
            button("Retry", "RETRY", centered(400, 80, 0, 10), [gm("ResetTheGame")], color=ORANGE, **small),
            button("MainMenu", "MAIN MENU", centered(400, 80, 0, 120), [gm("MainMenutheGame")], color=RED, **small),
        ]),
    ]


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
