"""The driving interface every race kind shows: touch controls, the speed, rewind, boost, the
look-back control, the slow-motion overlay and the countdown figures."""
from palette import HUD
from ui import binding, button, centered, label, obj, panel, rect, stretch, tall, upright

# Keyboard and pad (the pad's Start and B, the phone's back key arrive as Escape; its X as
# Space, its right shoulder as RightShift, its Y as R).
PAUSE_KEYS = ("Escape", "P")
BOOST_KEYS = ("Space", "LeftShift", "RightShift")
REWIND_KEYS = ("R",)


def drive_controls():
    """Touch buttons (left, right, gas, brake) and the steering wheel; tilt uses gas and brake."""
    def pad(name, text, r, color):
        return button(name, text, r, [], color=color, size=40)
    # Upright, both thumbs rest on the bottom edge: steering left, pedals right, nothing between.
    steer = obj("SteerButtons", [stretch()], [
        upright(pad("Left", "<", rect((0, 1), (0, 1), (30, -190), (170, -40)), (0.2, 0.22, 0.3, 0.75)),
                rect((0, 1), (0, 1), (20, -200), (160, -40))),
        upright(pad("Right", ">", rect((0, 1), (0, 1), (190, -190), (330, -40)), (0.2, 0.22, 0.3, 0.75)),
                rect((0, 1), (0, 1), (175, -200), (315, -40))),
    ])
    wheel_img = obj("Wheel", [rect((0, 1), (0, 1), (40, -270), (270, -40)),
                              tall(rect((0, 1), (0, 1), (25, -260), (245, -40))),
                              {"type": "Image", "sprite": "wheel", "color": [0.9, 0.9, 0.95, 0.85]},
                              {"type": "Button", "color": [0, 0, 0, 0], "pressedColor": [0, 0, 0, 0],
                               "onClick": []}])
    wheel = obj("WheelGroup", [stretch()], [wheel_img], active=False)
    # Blue against orange-red, one dark and one light: apart without red-green vision too.
    gas = upright(pad("Gas", "GAS", rect((1, 1), (1, 1), (-170, -210), (-30, -40)), (0.1, 0.35, 0.85, 0.8)),
                  rect((1, 1), (1, 1), (-160, -220), (-20, -40)))
    brake = upright(pad("Brake", "BRAKE", rect((1, 1), (1, 1), (-330, -170), (-190, -40)), (0.95, 0.45, 0.1, 0.8)),
                    rect((1, 1), (1, 1), (-315, -180), (-175, -40)))
    return obj("Controls", [stretch(), {"type": "DriveControls",
                                        "leftButton": "@DriveCanvas/Controls/SteerButtons/Left",
                                        "rightButton": "@DriveCanvas/Controls/SteerButtons/Right",
                                        "gasButton": "@DriveCanvas/Controls/Gas",
                                        "brakeButton": "@DriveCanvas/Controls/Brake",
                                        "wheel": "@DriveCanvas/Controls/WheelGroup/Wheel",
                                        "steerButtons": "@DriveCanvas/Controls/SteerButtons",
                                        "wheelGroup": "@DriveCanvas/Controls/WheelGroup"}],
               [steer, wheel, gas, brake])


def countdown_figures():
    big = dict(size=150, bold=True, color=(1, 0.85, 0.2, 1))
    return [label("Count3", "3", centered(400, 220, 0, -40), active=False, **big),
            label("Count2", "2", centered(400, 220, 0, -40), active=False, **big),
            label("Count1", "1", centered(400, 220, 0, -40), active=False, **big),
            label("Go", "GO!", centered(500, 220, 0, -40), active=False, size=150, bold=True,
                  color=(0.4, 1, 0.4, 1))]


def speed_readout():
    speedo = panel("Speedo", rect((0.5, 1), (0.5, 1), (-110, -120), (110, -20)), color=HUD, children=[
        label("Speed", "0", rect((0, 0), (1, 0.68), (0, 4), (0, 0)), size=54, bold=True),
        label("Unit", "km/h", rect((0, 0.68), (1, 1), (0, 0), (0, -4)), size=22, color=(0.8, 0.85, 1, 1)),
    ])
    # Upright: above the steering thumb, where a glance from the road finds it.
    return upright(speedo, rect((0, 1), (0, 1), (20, -380), (200, -290)))


def rewind_button():
    return obj("RewindButton", [rect((1, 0.5), (1, 0.5), (-150, -140), (-30, -30)),
                                tall(rect((1, 1), (1, 1), (-315, -320), (-175, -210))),
                                {"type": "Button", "color": [0.45, 0.25, 0.85, 0.9], "onClick": [],
                                 "keys": list(REWIND_KEYS)},
                                {"type": "RewindButton", "RewindText": "@DriveCanvas/RewindButton/Count"}],
               [label("Text", "REWIND", rect((0, 0), (1, 0.55), (0, 6), (0, 0)), size=22, bold=True),
                label("Count", "2", rect((0, 0.55), (1, 1), (0, 0), (0, -6)), size=30, bold=True,
                      color=(1, 0.9, 0.4, 1))])


def boost_button():
    return obj("BoostButton", [rect((1, 0.5), (1, 0.5), (-150, 0), (-30, 110)),
                               tall(rect((1, 1), (1, 1), (-150, -350), (-30, -240))),
                               {"type": "Image", "color": [0.5, 0.5, 0.55, 1], "cornerRadius": 55},
                               {"type": "Button", "color": [0, 0, 0, 0], "keys": list(BOOST_KEYS),
                                "onClick": [binding("@DriveCanvas/BoostButton", "BoostButtonForCar", "BoostButton")]},
                               {"type": "BoostButtonForCar", "boostbutton": "@DriveCanvas/BoostButton",
                                "boostcolor": [1, 0.55, 0.05, 1], "recovertime": 3,
                                "boostparticle": "@DriveCanvas/BoostButton/Glow"}],
               [panel("Glow", stretch(-10), color=(1, 0.8, 0.2, 0.35), radius=65, active=False),
                label("Text", "BOOST", stretch(), size=26, bold=True)])


def look_back_button():
    """Hold to see behind the car (C on a keyboard)."""
    return obj("LookBack", [rect((1, 0.5), (1, 0.5), (-290, -140), (-170, -30)),
                            tall(rect((1, 0), (1, 0), (-130, 140), (-20, 230))),
                            {"type": "Image", "color": [0.2, 0.22, 0.3, 0.8], "cornerRadius": 14},
                            {"type": "Button", "color": [0, 0, 0, 0], "onClick": []},
                            {"type": "ChangingCamera"}],
               [label("Text", "REAR", stretch(), size=22, bold=True)])


def slow_motion_fx():
    """Letterbox bars and a caption while a police or rival contact slows the game."""
    return obj("SlowMotionFx", [stretch()], [
        panel("Top", rect((0, 1), (1, 1), (0, -70), (0, 0)), color=(0, 0, 0, 0.75), radius=0),
        panel("Bottom", rect((0, 0), (1, 0), (0, 0), (0, 70)), color=(0, 0, 0, 0.75), radius=0),
        # Clear of the speed readout at the bottom and the clocks at the top.
        label("Caption", "SLOW MOTION", centered(400, 54, 0, 170), size=30, bold=True,
              color=(0.7, 0.85, 1, 1))], active=False)


def wrong_way():
    """Shown while the car drives against the course (WrongWayNotice)."""
    return panel("WrongWay", centered(520, 110, 0, -200), color=(0.75, 0.08, 0.06, 0.88), active=False, children=[
        label("Text", "WRONG WAY", stretch(), size=64, bold=True)])


def wrong_way_notice(controller_ref):
    return {"type": "WrongWayNotice", "notice": "@DriveCanvas/WrongWay", "gamemanager": controller_ref}
