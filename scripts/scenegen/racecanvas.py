"""The race interface on "DriveCanvas" and the controller object of a chapter race."""
from palette import GREEN, HUD, ORANGE, RED
from racehud import (PAUSE_KEYS, boost_button, countdown_figures, drive_controls, look_back_button, rewind_button,
                     slow_motion_fx, speed_readout, wrong_way, wrong_way_notice)
from ui import binding, button, canvas, centered, label, obj, panel, rect, stretch


RESULT = (0.05, 0.06, 0.11, 0.97)  # result panels: opaque enough that nothing reads through
# What a result panel hides while it is up: everything live of the race.
RACE_LIVE = ["@DriveCanvas/Controls", "@DriveCanvas/RewindButton", "@DriveCanvas/BoostButton",
             "@DriveCanvas/PauseButton", "@DriveCanvas/LookBack", "@DriveCanvas/TimeLimit", "@DriveCanvas/Speedo",
             "@DriveCanvas/Count3", "@DriveCanvas/Count2", "@DriveCanvas/Count1", "@DriveCanvas/Go",
             "@DriveCanvas/PausePanel"]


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
    for i in range(len(money)):
        c[f"Moneyprice{i + 1}"] = money[i]
        c[f"WiningGold{i + 1}"] = gold[i]
    return c


CLICK = binding("@ClickSound", "AudioSource", "Play")


def medal_line(y):
    """The medal a win earned and the time the next one asks for, on a result panel; blank
    until a win."""
    return label("Medal", "", centered(560, 30, 0, y), size=24, bold=True)


def medal_award(controller_ref, panel_path, silver_gold, **race):
    """The component that awards a win's medal and writes it on the result panel at panel_path."""
    silver, gold = silver_gold
    return dict({"type": "RaceMedal", "gamemanager": controller_ref, "label": f"{panel_path}/Medal",
                 "silverTimes": list(silver), "goldTimes": list(gold)}, **race)


def result_panel():
    return {"type": "ResultPanel", "gameobjecthide": RACE_LIVE}


def chapter_panels():
    small = dict(size=30)
    return [
        panel("StartPanel", centered(700, 200, 0, -150), children=[
            label("Text", "GET READY", stretch(), size=64, bold=True, color=(1, 0.8, 0.2, 1))]),
        panel("PausePanel", centered(620, 460), color=RESULT, active=False, children=[
            label("Title", "PAUSED", centered(500, 80, 0, -150), size=56, bold=True),
            button("Resume", "RESUME", centered(400, 80, 0, -40), [gm("ResumetheGame"), CLICK], color=GREEN,
                   keys=PAUSE_KEYS, **small),
            button("Retry", "RETRY", centered(400, 80, 0, 60), [gm("ResetTheGame")], color=ORANGE, **small),
            button("MainMenu", "MAIN MENU", centered(400, 80, 0, 160), [gm("MainMenutheGame")], color=RED, **small),
        ]),
        panel("FinishingPanel", centered(700, 600), color=RESULT, active=False, children=[
            label("Title", "STAGE CLEAR!", centered(600, 80, 0, -210), size=60, bold=True, color=(1, 0.8, 0.2, 1)),
            label("Stage", "STAGE", centered(300, 50, -150, -145), size=34, bold=True),
            label("Time", "TIME", centered(300, 50, 150, -145), size=34, bold=True, color=(0.75, 0.9, 1, 1)),
            label("MoneyCaption", "MONEY", centered(250, 40, -150, -90), size=26),
            label("GoldCaption", "GOLD", centered(250, 40, 150, -90), size=26),
            # Money cyan-blue, gold amber: they differ in lightness, not only in hue.
            label("Money", "0", centered(250, 60, -150, -38), size=52, bold=True, color=(0.3, 0.65, 1, 1)),
            label("Gold", "0", centered(250, 60, 150, -38), size=52, bold=True, color=(1, 0.82, 0.2, 1)),
            label("Best", "", centered(520, 34, 0, 12), size=26, bold=True, color=(0.75, 0.9, 1, 1)),
            medal_line(46),
            button("Next", "NEXT", centered(420, 80, 0, 105), [gm("NextGame")], color=GREEN, **small),
            button("Retry", "RETRY", centered(200, 70, -110, 220), [gm("ResetTheGame")], color=ORANGE, **small),
            button("MainMenu", "MENU", centered(200, 70, 110, 220), [gm("MainMenutheGame")], color=RED, **small),
        ], components=[result_panel(), {"type": "AudioSource", "clip": "win", "playOnAwake": True, "volume": 0.8}]),
        panel("FailPanel", centered(620, 400), color=RESULT, active=False, children=[
            label("Title", "TIME UP", centered(500, 90, 0, -120), size=60, bold=True, color=(1, 0.35, 0.3, 1)),
            label("Note", "the clock ran out", centered(500, 40, 0, -55), size=26),
            button("Retry", "RETRY", centered(400, 80, 0, 10), [gm("ResetTheGame")], color=ORANGE, **small),
            button("MainMenu", "MAIN MENU", centered(400, 80, 0, 120), [gm("MainMenutheGame")], color=RED, **small),
        ], components=[result_panel()]),
    ]










def time_limit():
    """The stage clock: the time left as one m:ss reading, like every clock of the game."""
    caption = dict(size=16, bold=True, color=(0.7, 0.78, 0.95, 1))
    return panel("TimeLimit", centered(240, 92, 0, 56, anchor=(0.5, 0)), color=HUD, active=False, children=[
        label("Seconds", "0:00", rect((0, 0), (1, 0.7), (4, 4), (-4, 0)), size=44, bold=True),
        label("Caption", "TIME LEFT", rect((0, 0.7), (1, 1), (4, 0), (-4, -6)), **caption),
    ])











def race_canvas(panels):
    """panels: the start/pause/finishing/fail panels of the controller."""
    pause = button("PauseButton", "II", rect((1, 0), (1, 0), (-120, 20), (-20, 120)), [gm("PausetheGame"), CLICK],
                   color=(0.1, 0.1, 0.15, 0.8), size=40, active=False, keys=PAUSE_KEYS)
    ui = canvas("DriveCanvas", [drive_controls(), speed_readout(), time_limit(), rewind_button(),
                                boost_button(), look_back_button(), pause, slow_motion_fx(), wrong_way()]
                + countdown_figures() + panels)
    ui["components"].append({"type": "DashboardSpeed", "label": "@DriveCanvas/Speedo/Speed"})
    return ui


def controller(money, gold, limits, medal_times=((), ())):
    """The GameManager object: chapter controller, stage clock and countdown."""
    clock = {"type": "TimeLeft", "secondleft": "@DriveCanvas/TimeLimit/Seconds", "gamemanager": "@GameManager"}
    for n, seconds in enumerate(limits, start=1):
        clock[f"level{n}minute"] = int(seconds // 60)
        clock[f"level{n}timesecond"] = round(seconds - 60 * int(seconds // 60), 1)
    count = {"type": "CountDown", "countdown3": "@DriveCanvas/Count3", "countdown2": "@DriveCanvas/Count2",
             "countdown1": "@DriveCanvas/Count1", "GO": "@DriveCanvas/Go", "timerWatch": "@DriveCanvas/TimeLimit",
             "pausebuttonVisible": "@DriveCanvas/PauseButton", "soundsource": "@Music", "go321": "@CountdownSound",
             "MainCamera": "@DriveCamera", "Camera1": "@IntroCamera", "ControllerUi": ["@DriveCanvas/Controls"]}
    # A wreck loses the stage the way the time limit does: through the controller's LossTheGame.
    wreck = {"type": "PlayerWreck", "reasonLabel": "@DriveCanvas/FailPanel/Title",
             "noteLabel": "@DriveCanvas/FailPanel/Note", "noteText": "you hit a hazard block",
             "gamemanager": "@GameManager:GameManagerForChapter", "onWrecked": [gm("LossTheGame")]}
    medal = medal_award("@GameManager:GameManagerForChapter", "@DriveCanvas/FinishingPanel", medal_times)
    result = {"type": "StageResult", "gamemanager": "@GameManager:GameManagerForChapter",
              "stageLabel": "@DriveCanvas/FinishingPanel/Stage", "timeLabel": "@DriveCanvas/FinishingPanel/Time"}
    ghost = {"type": "GhostRun", "gamemanager": "@GameManager:GameManagerForChapter",
             "bestLabel": "@DriveCanvas/FinishingPanel/Best",
             "ghostTemplate": "template:ghost"}
    return obj("GameManager", [chapter_controller(money, gold), clock, count, {"type": "PositionGameManager"},
                               wreck, result, ghost, medal, wrong_way_notice("@GameManager:GameManagerForChapter")])


def sounds():
    return [obj("Music", [{"type": "AudioSource", "clip": "music", "loop": True, "volume": 0.15}]),
            obj("CountdownSound", [{"type": "AudioSource", "clip": "countdown", "playOnAwake": True}]),
            obj("ClickSound", [{"type": "AudioSource", "clip": "click", "volume": 0.6}])]
