"""Scene 0, "mainmenu": the main panel, settings with its control, sound and graphics pages,
profile with the name entry and the 23 badges, about pages, the race panels with the checkpoint
level list, and the garage and shop panels that the garage work fills (garage.menu_parts).

Layouts keep to a 700-pixel-wide column so they fit a portrait phone (720 x 1280 canvas) as well
as the 1280 x 720 landscape one.
"""
import adscene
import environments
import garage
import menubackdrop
from content import CIRCUITS, ENVIRONMENTS, LEVELS, STAGES, build_index, circuit_scene, environment_scene
from palette import BG, BG2, BLUE, GOLD, GREEN, ORANGE, PALE, PURPLE, RED, SELECTED
from ui import (best_line, binding, button, canvas, centered, label, loading_page, obj, panel, rect, stretch, tall,
                toast_canvas, upright, with_medal)

C = "MenuCanvas"
MAIN = f"{C}/MainPanel"
MENU = "@Menu"

# The more panel: the game has no pages on the web to link to, so it says what else there is
# here rather than offer addresses that lead nowhere (MoreGame stays bindable for real ones).
MORE_LINES = ["Twelve cars in the garage, five places on the map,", "ten checkpoint levels and three circuits.",
              "Everything stays on this device:", "no account, no tracking, no links out."]


def garage_parts():
    """The garage and shop contents (garage.menu_parts)."""
    return garage.menu_parts(f"{C}/GaragePanel", f"{C}/ShopPanel", MAIN)


def ad_objects():
    """The menu's ad managers, banner and FREE MONEY button (adscene.menu_objects)."""
    return adscene.menu_objects(with_button=False)


def ui(method, arg=None):
    return binding(MENU, "UIManager", method, arg)


def um(method, arg=None):
    return binding(MENU, "UImainmenu", method, arg)


def overlay(name, title, children, back, active=False, comps=()):
    """A full-screen panel over the main panel: its title at the top and BACK at the bottom."""
    # Upright, the title moves below the corners a wallet or FREE MONEY may take.
    kids = [upright(label("Title", title, rect((0.5, 0), (0.5, 0), (-350, 40), (350, 120)), size=56, bold=True,
                          color=GOLD), rect((0.5, 0), (0.5, 0), (-350, 124), (350, 200)))]
    kids += children
    kids.append(button("BackButton", "BACK", rect((0.5, 1), (0.5, 1), (-150, -130), (150, -50)), back, color=RED))
    return obj(name, [stretch(), {"type": "Image", "color": list(BG), "color2": list(BG2), "cornerRadius": 0}]
               + list(comps), kids, active=active)


def column(buttons, top=-150, step=100, width=460, height=80):
    """Buttons stacked down the middle, the first at top pixels from the centre."""
    out = []
    for i, (name, text, bindings, color) in enumerate(buttons):
        out.append(button(name, text, centered(width, height, 0, top + i * step), bindings, color=color, size=32))
    return out


def main_panel(wallet):
    row1 = [("GarageButton", "GARAGE", [um("garagepanel")], BLUE),
            ("ShopButton", "SHOP", [um("Shoppanel")], ORANGE),
            ("ProfileButton", "PROFILE", [um("profilepanel")], PURPLE)]
    row2 = [("SettingsButton", "SETTINGS", [ui("setting")], (0.3, 0.36, 0.48, 1)),
            ("RacesButton", "RACES", [ui("RaceButton")], (0.1, 0.55, 0.6, 1)),
            ("MoreButton", "MORE", [ui("More")], (0.4, 0.42, 0.5, 1))]
    # See-through over the island behind (menubackdrop), and no pointer target, so a drag on
    # the island turns it.
    background = panel("Background", stretch(), color=BG[:3] + (0.55,), color2=BG2[:3] + (0.8,), radius=0)
    background["components"][1]["raycastTarget"] = False
    kids = [
        background,
        # Below FREE MONEY (top left) and the wallet (top right), which a portrait screen brings
        # over the middle column.
        label("Title", "STAGE RUSH", rect((0.5, 0), (0.5, 0), (-350, 120), (350, 215)), size=80, bold=True, color=GOLD),
        label("Subtitle", "rally stages against the clock", rect((0.5, 0), (0.5, 0), (-350, 215), (350, 250)),
              size=26, color=PALE),
        obj("Driver", [rect((0.5, 0), (0.5, 0), (-330, 254), (330, 300))], [
            label("Name", "", rect((0, 0), (1, 1), (0, 0), (-170, 0)), size=30, bold=True, align=0),
            label("LevelCaption", "LEVEL", rect((1, 0), (1, 1), (-170, 0), (-60, 0)), size=24, color=PALE, align=2),
            label("Level", "0", rect((1, 0), (1, 1), (-55, 0), (0, 0)), size=30, bold=True, color=GOLD, align=0),
        ]),
        button("PlayButton", "PLAY", centered(360, 90, 0, 8), [ui("PlayGame")], color=GREEN, size=48),
    ]
    for row, y in ((row1, 100), (row2, 190)):
        for i, (name, text, bindings, color) in enumerate(row):
            kids.append(button(name, text, centered(215, 76, -228 + i * 228, y), bindings, color=color, size=28))
    kids += [
        button("AboutButton", "ABOUT", centered(215, 60, -115, 275), [ui("AboutUs")], color=(0.22, 0.26, 0.36, 1),
               size=24),
        button("HowToPlayButton", "HOW TO PLAY", centered(215, 60, 115, 275), [ui("AboutGame")],
               color=(0.22, 0.26, 0.36, 1), size=24),
    ]
    # Upright, the buttons sit low, under the thumbs, and the island shows above them.
    for b in kids:
        r = b["components"][0]
        if b["name"].endswith("Button") and r["anchorMin"] == [0.5, 0.5]:
            upright(b, rect((0.5, 1), (0.5, 1), (r["offsetMin"][0], r["offsetMin"][1] - 440),
                            (r["offsetMax"][0], r["offsetMax"][1] - 440)))
    if wallet:
        kids.append(wallet)
    kids.append(adscene.free_money_button())  # top left: the garage's wallet has the top right
    return obj("MainPanel", [stretch()], kids)


def assist_toggles():
    """Assists and display options of our own, each a store key flipped by its button."""
    out = []
    for i, (name, caption, key, invert) in enumerate((
            ("AutoGas", "AUTO GAS", "AutoAccelerate", False), ("SteerAssist", "STEER ASSIST", "SteeringAssist", False),
            ("LargeText", "LARGE TEXT", "LargeText", False), ("Ghosts", "GHOSTS", "GhostsOff", True))):
        at = f"@{C}/ControlPanel/{name}"
        b = button(name, caption, centered(250, 64, -405 + i * 270, 170), [binding(at, "SettingToggle", "Toggle")],
                   color=(0.2, 0.3, 0.5, 1), size=24)
        upright(b, centered(300, 64, -160 + (i % 2) * 320, 170 + (i // 2) * 84))  # two by two
        b["components"].append({"type": "SettingToggle", "key": key, "caption": caption, "invert": invert,
                                "label": f"{at}/Text"})
        out.append(b)
    return out


def settings_panels():
    back_to_settings = [um("BackfromSetting")]
    settings = overlay("SettingsPanel", "SETTINGS", column([
        ("ControlButton", "CONTROLS", [um("ControlAccess")], BLUE),
        ("SoundButton", "SOUND", [um("soundAccess")], PURPLE),
        ("GraphicsButton", "GRAPHICS", [um("GraphicsAccess")], ORANGE),
    ]), [ui("BackFromAnyPanel"), um("BackButtonAccess")])

    def style_card(name, text, sprite, x, method):
        return obj(name, [centered(200, 220, x, 0), {"type": "Image", "color": [1, 1, 1, 1], "cornerRadius": 22}], [
            button("Choose", "", stretch(8), [ui(method), um(method)], color=(0.12, 0.16, 0.26, 1), children=[
                obj("Icon", [centered(90, 90, 0, -30), {"type": "Image", "sprite": sprite, "color": [1, 1, 1, 1],
                                                        "raycastTarget": False}]),
                label("Text", text, centered(180, 40, 0, 60), size=26, bold=True)])])

    control = overlay("ControlPanel", "CONTROLS", [
        label("Hint", "How do you want to steer?", centered(680, 50, 0, -170), size=28, color=PALE),
        style_card("TouchButton", "BUTTONS", "arrowLeft", -220, "SelectButton"),
        style_card("TiltButton", "TILT", "car", 0, "SelectTilt"),
        style_card("SteeringButton", "WHEEL", "wheel", 220, "SelectSteering"),
    ] + assist_toggles(), back_to_settings)
    sound = overlay("SoundPanel", "SOUND", [
        obj("Icon", [centered(90, 90, 0, -120), {"type": "Image", "sprite": "sound", "color": list(PALE)}]),
        label("Caption", "VOLUME", centered(400, 50, 0, -40), size=30, bold=True),
        obj("Volume", [centered(560, 44, 0, 30),
                       {"type": "Slider", "value": 0.8, "fillColor": list(GREEN), "backColor": [0, 0, 0, 0.6]}]),
    ], back_to_settings)
    q = lambda m: binding(MENU, "GameGraphicsQuality", m)
    levels = column([
        ("LowButton", "LOW", [q("Lowquality")], (0.35, 0.4, 0.5, 1)),
        ("MediumButton", "MEDIUM", [q("MediumQuality")], BLUE),
        ("HighButton", "HIGH", [q("HighQuality")], PURPLE),
        ("UltraButton", "ULTRA", [q("UltraQuality")], ORANGE),
    ], top=-170, step=92)
    for b in levels:  # the tick on the level in use (GameGraphicsQuality shows it)
        b["children"].append(obj("Mark", [rect((1, 0.5), (1, 0.5), (-64, -22), (-20, 22)),
                                          {"type": "Image", "sprite": "check", "color": [1, 1, 1, 1]}], active=False))
    graphics = overlay("GraphicsPanel", "GRAPHICS", levels, back_to_settings)
    return [settings, control, sound, graphics]


def badge(n):
    """An earned badge with a grey cover over it; the cover is what Batches hides."""
    row, col = (n - 1) // 8, (n - 1) % 8
    x, y = -287 + col * 82, -10 + row * 90
    return obj(f"Badge{n}", [centered(74, 80, x, y)], [
        obj("Star", [stretch(), {"type": "Image", "sprite": "star", "color": list(GOLD)}]),
        label("Number", str(n), centered(40, 30, 0, 4), size=22, bold=True, color=(0.3, 0.2, 0, 1)),
        obj("Cover", [stretch(), {"type": "Image", "color": [0.16, 0.19, 0.27, 1], "cornerRadius": 14}], [
            obj("Lock", [centered(34, 34), {"type": "Image", "sprite": "lock", "color": [0.5, 0.55, 0.65, 1]}])]),
    ])


def profile_panel():
    return overlay("ProfilePanel", "PROFILE", [
        obj("Name", [centered(600, 60, 0, -205), {"type": "TextLabel", "text": "", "fontSize": 44, "bold": True},
                     {"type": "PlayerPictureName", "Namedisplay": f"@{C}/ProfilePanel/Name"}]),
        button("RenameButton", "CHANGE NAME", centered(300, 60, 0, -140), [ui("Nameacces")], color=BLUE, size=24),
        label("BadgesCaption", "BADGES: ONE FOR EACH CHAPTER STAGE", centered(680, 40, 0, -75), size=24, color=PALE),
    ] + [badge(n) for n in range(1, STAGES + 1)], [um("BackButtonAccess")])


def name_panel():
    """The first-run name entry; CHANGE NAME on the profile opens it again."""
    return overlay("NamePanel", "WELCOME, DRIVER", [
        label("Question", "WHAT SHALL WE CALL YOU?", centered(680, 50, 0, -130), size=30, color=PALE),
        obj("NameField", [centered(520, 80, 0, -40), {"type": "InputField", "placeholder": "your name",
                                                      "characterLimit": 16, "fontSize": 36}]),
        button("OkButton", "OK", centered(260, 80, 0, 70), [binding("@Profile", "PictureSelection", "FirstOkButtonAccess")],
               color=GREEN, size=34),
    ], [ui("BackFromAnyPanel")])


def text_panel(name, title, lines):
    kids = [label(f"Line{i + 1}", t, centered(680, 44, 0, -170 + i * 50), size=26, color=PALE)
            for i, t in enumerate(lines)]
    return overlay(name, title, kids, [ui("BackFromAnyPanel"), um("BackButtonAccess")])


def more_panel():
    kids = [label(f"Line{i + 1}", t, centered(680, 44, 0, -150 + i * 56), size=26, color=PALE)
            for i, t in enumerate(MORE_LINES)]
    return overlay("MorePanel", "MORE", kids, [ui("More")])


def cars_panels():
    cars = overlay("CarsPanel", "CARS", [
        label("Hint", "Twelve cars wait in the garage.", centered(680, 50, 0, -150), size=28, color=PALE),
        button("ToGarage", "OPEN THE GARAGE", centered(400, 80, 0, -60), [ui("Cars"), um("garagepanel")], color=BLUE),
        obj("BackFormMainmenuGarage", [centered(10, 10, 0, 0)]),
        # Shown with the panel it belongs to; hidden, it goes with it.
        obj("Cardetails", [centered(600, 60, 0, 40)], [
            label("Text", "Money buys cars; gold converts into money and rewinds.", stretch(), size=24, color=PALE)],
            active=False),
    ], [ui("Cars")])
    return cars


def level_button(level):
    env = (level - 1) % len(ENVIRONMENTS) + 1
    row, col = (level - 1) // 5, (level - 1) % 5
    lvl = lambda m, a=None: binding(MENU, "UnlockedLevelSystem", m, a)
    at = f"{C}/NormalRacingPanel/Level{level}"
    marks = with_medal(best_line(at, environment=env, level=level), at,
                       rect((1, 0), (1, 0), (-26, 4), (-6, 24)))
    # The starting clock the course gives this level, from the same table the race reads.
    seconds = environments.clocks(env)[1][level - 1]
    clock = label("Clock", f"{seconds // 60}:{seconds % 60:02d}", rect((0, 0), (1, 0), (4, 4), (-4, 24)), size=15,
                  color=(0.85, 0.95, 1, 0.9))
    return button(f"Level{level}", str(level), centered(116, 100, -256 + col * 128, -60 + row * 120), [
        lvl("SelectionmOde", 2), lvl("LevelCalling", level), lvl(f"Environmentacess{env}", level),
        lvl("SceneCalling", build_index(environment_scene(env)))], color=(0.1, 0.55, 0.6, 1), size=40,
        children=[clock] + marks)


def circuit_buttons():
    """One button a circuit, in a row that keeps to the column however many there are."""
    step = min(220, 660 / len(CIRCUITS))
    at = lambda i: centered(min(200, step - 20), 80, (i - (len(CIRCUITS) + 1) / 2) * step, 90)
    return [button(f"Circuit{i}", f"CIRCUIT {i}", at(i),
                   [binding(MENU, "LevelSelection", "Callthescene", build_index(circuit_scene(i)))], color=PURPLE,
                   size=26, children=with_medal(best_line(f"{C}/RacePanel/Circuit{i}", circuit=i),
                                                f"{C}/RacePanel/Circuit{i}", rect((0, 0), (0, 0), (6, 6), (28, 28))))
            for i in range(1, len(CIRCUITS) + 1)]


def race_panels():
    races = overlay("RacePanel", "RACES", column([
        ("CareerButton", "CAREER AND FREE RIDE", [ui("PlayGame")], GREEN),
        ("CheckpointButton", "CHECKPOINT LEVELS", [ui("NormalRacePanel")], (0.1, 0.55, 0.6, 1)),
    ], top=-170, width=560) + [
        label("CircuitsCaption", "CIRCUITS: FOUR RIVALS, ONE FINISH", centered(680, 40, 0, 20), size=24, color=PALE)
    ] + circuit_buttons(), [ui("BackFromAnyPanel")])
    levels = overlay("NormalRacingPanel", "CHECKPOINT LEVELS", [
        label("Hint", "Each level won opens the next.", centered(680, 40, 0, -170), size=26, color=PALE),
    ] + [level_button(n) for n in range(1, LEVELS + 1)] + [
        button("RandomButton", "SURPRISE ME", centered(300, 64, 0, 175),
               [binding(MENU, "UnlockedLevelSystem", "LOadLevel")], color=ORANGE, size=26),
    ], [ui("BackFromAnyPanel")])
    return races, levels


def garage_panels(parts):
    room = obj("GaragePanel", [stretch()], parts["garage_items"] + [
        button("BackButton", "BACK", rect((0, 0), (0, 0), (30, 20), (190, 84)), [um("BackFromGarage")], color=RED)],
        active=False)
    shop = overlay("ShopPanel", "SHOP", parts["shop_items"], [um("BackButtonAccess")])
    return room, shop


def menu_components(parts, has_converter):
    p = lambda name: f"@{C}/{name}"
    all_panels = ["MorePanel", "AboutUsPanel", "SettingsPanel", "CarsPanel", "CarsPanel/Cardetails", "NamePanel",
                  "AboutGamePanel", "RacePanel", "NormalRacingPanel"]
    manager = {"type": "UIManager", "gameallpanel": [p(n) for n in all_panels],
               "MorePanel": p("MorePanel"), "aboutusPanel": p("AboutUsPanel"), "settingpanel": p("SettingsPanel"),
               "CarsPanel": p("CarsPanel"), "Cardetails": p("CarsPanel/Cardetails"), "namePanel": p("NamePanel"),
               "aBoutGame": p("AboutGamePanel"), "RacePanel": p("RacePanel"),
               "NormalRacingPanel": p("NormalRacingPanel"),
               "BackFormMainmenuGarage": p("CarsPanel/BackFormMainmenuGarage"),
               "ShopConvertor": "@ConverterCanvas/ConverterPanel" if has_converter else p("ShopPanel"),
               "playerleveltext": f"@{MAIN}/Driver/Level", "colorselection": list(SELECTED),
               "Touchbuttons": p("ControlPanel/TouchButton"), "TiltButton": p("ControlPanel/TiltButton"),
               "SteeringButton": p("ControlPanel/SteeringButton")}
    mainmenu = {"type": "UImainmenu", "panelmainmenu": f"@{MAIN}", "panelgarage": p("GaragePanel"),
                "panelprofile": p("ProfilePanel"), "panelaboutus": p("AboutUsPanel"),
                "panelsetting": p("SettingsPanel"), "panelShop": p("ShopPanel"), "control": p("ControlPanel"),
                "Sound": p("SoundPanel"), "Graphics": p("GraphicsPanel"), "buttons": parts["garage_controls"]}
    quality = {"type": "GameGraphicsQuality", "Settingpanel": p("SettingsPanel"), "graphic": p("GraphicsPanel"),
               "marks": [p(f"GraphicsPanel/{b}/Mark") for b in ("LowButton", "MediumButton", "HighButton", "UltraButton")]}
    sound = {"type": "SoundManager", "slider": p("SoundPanel/Volume"), "audio": "@Menu"}
    levels = {"type": "UnlockedLevelSystem",
              "LevelButton": [p(f"NormalRacingPanel/Level{n}") for n in range(1, LEVELS + 1)]}
    music = {"type": "AudioSource", "clip": "music", "loop": True, "volume": 0.8}
    return obj("Menu", [music, manager, mainmenu, quality, sound, levels, {"type": "LevelSelection"}])


def profile_components():
    # After Menu in the file: UIManager's start hides every panel, then this one may open the name entry.
    badges = {"type": "Batches"}
    for n in range(1, STAGES + 1):
        badges[f"batches{n}"] = f"@{C}/ProfilePanel/Badge{n}/Cover"
    names = {"type": "PictureSelection", "startingpanel": f"@{C}/NamePanel", "nameField": f"@{C}/NamePanel/NameField",
             "Namedisplay": f"@{MAIN}/Driver/Name"}
    return obj("Profile", [names, badges])


def scene():
    parts = garage_parts()
    room, shop = garage_panels(parts)
    races, levels = race_panels()
    cars = cars_panels()
    panels = [main_panel(parts["menu_wallet"])] + settings_panels() + [
        profile_panel(),
        text_panel("AboutUsPanel", "ABOUT", [
            "Stage Rush: rally stages against the clock.", "Twenty-three chapter stages, five places,",
            "checkpoint runs and circuits against four rivals.", "Made by a small team who love gravel."]),
        text_panel("AboutGamePanel", "HOW TO PLAY", [
            "Steer with the arrows, WASD, tilt or the wheel.", "BOOST on the straights; REWIND undoes a bad corner.",
            "Beat a stage's clock to open the next one.", "Money and gold from each win buy cars in the garage."]),
        more_panel(), cars, races, levels, room, shop, name_panel()]
    has_converter = any(r.get("name") == "ConverterCanvas" for r in parts["roots"])
    objects = [menu_components(parts, has_converter)] + parts["roots"] + [canvas(C, panels)]
    objects += [profile_components(), toast_canvas()] + loading_page() + ad_objects()
    objects += menubackdrop.objects(objects)
    return {"objects": objects}
