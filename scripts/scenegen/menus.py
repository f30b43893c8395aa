"""Menu, map and race-interface scenes."""
import adscene
from ui import (binding, button, canvas, centered, label, loading_page, obj, panel, rect, stretch)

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


def stage_grid():
    """All 23 chapter stages, until the stage panels of the map take over."""
    kids = [label("Caption", "CHAPTER STAGES", centered(600, 44, 0, -120), size=28, bold=True,
                  color=(0.8, 0.85, 1, 1))]
    for n in range(1, 24):
        row, col = (n - 1) // 8, (n - 1) % 8
        x = -455 + col * 130
        y = -50 + row * 84
        tint = ORANGE if n < 16 else (0.85, 0.35, 0.15, 1)
        kids.append(button(f"Stage{n}", str(n), centered(112, 70, x, y),
                           [binding("@Scenes", "StagePicker", "PlayStage", n)], color=tint, size=32))
    return obj("StageGrid", [centered(1100, 330, 0, 175)], kids)


def main_menu():
    ui = canvas("MenuCanvas", [
        panel("Background", stretch(), color=BG, color2=BG2, radius=0),
        label("Title", "STAGE RUSH", centered(1000, 120, 0, -270), size=96, bold=True,
              color=(1, 0.78, 0.15, 1)),
        label("Subtitle", "rally stages against the clock", centered(900, 50, 0, -195), size=30,
              color=(0.8, 0.85, 1, 1)),
        button("PlayButton", "PLAY", centered(340, 96, 0, -95),
               [binding("@Scenes", "SceneChanger", "LoadBehindLoadingScreen", 1)], color=GREEN, size=44),
        stage_grid(),
    ])
    scenes = obj("Scenes", [{"type": "SceneChanger"}, {"type": "StagePicker"}])
    return {"objects": [scenes, ui] + loading_page() + adscene.menu_objects()}


def mapping():
    cards = []
    for i in range(5):
        x = -440 + i * 220
        cards.append(button(f"Environment{i + 1}", f"ENV {i + 1}", centered(190, 190, x, 40),
                            [to_scene(2 + i)], color=(0.12 + 0.1 * i, 0.35, 0.65 - 0.08 * i, 1)))
    ui = canvas("MapCanvas", [
        panel("Background", stretch(), color=(0.08, 0.2, 0.12, 1), color2=(0.02, 0.06, 0.03, 1), radius=0),
        label("Title", "CHOOSE YOUR ROAD", centered(1000, 90, 0, -260), size=64, bold=True),
        button("ChapterOne", "CHAPTER 1", centered(300, 80, -170, 250),
               [binding("@Scenes", "SceneChanger", "LoadSceneNamed", "RACE 01")], color=ORANGE),
        button("ChapterTwo", "CHAPTER 2", centered(300, 80, 170, 250),
               [binding("@Scenes", "SceneChanger", "LoadSceneNamed", "Race 02")], color=ORANGE),
        button("BackButton", "BACK", rect((0, 0), (0, 0), (30, 30), (210, 100)), [to_scene(0)], color=RED),
    ] + cards)
    return {"objects": [changer(), ui] + loading_page()}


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
    yield "mainmenu.json", main_menu()
    yield "mapping.json", mapping()
    import circuits, environments, racekit  # they build on this module's helpers
    yield from racekit.templates()
    yield from environments.all_scenes()
    yield from circuits.all_scenes()
