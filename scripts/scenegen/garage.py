"""The garage and the shop of the main menu: a lit showroom with a turntable and an orbit camera,
the twelve cars, their name plates, details and locks, the converter, the currency shop and the
wallet.

The showroom cars are the race templates of cars.py with their driving parts taken off, so a car
looks the same in the garage and on the road, and every figure on a details panel is what the
built game measured driving that template (gen_scenes.py, stagerush --measure-cars).
"""

import cars
from palette import CARD, CASH, GEMS, GREEN, ORANGE, RED
from ui import binding, button, centered, label, obj, panel, rect, stretch, tall, upright

# What the main menu needs from this module: menu_parts() below. gp is the garage panel's
# object path in the menu scene, sp the shop panel's.
SHOWROOM = "Showroom"
CONVERTER = "ConverterCanvas/ConverterPanel"

NAMES = ["Comet", "Tidewater", "Hornet", "Ridgeback", "Ember", "Dusk", "Frostline", "Onyx", "Lagoon",
         "Meadowlark", "Ruby", "Sable"]

# Money prices of cars 2 to 12, set by the economy run (stagerush --economy full): car 2 after
# about 20 minutes of play, car 12 after several hours. The checkpoint levels pay most of the
# gold, so the dear cars come about twice as fast when the player model wins every level.
PRICES = {2: 55000, 3: 60000, 4: 75000, 5: 95000, 6: 120000, 7: 150000, 8: 170000, 9: 190000, 10: 210000,
          11: 230000, 12: 250000}

TURNTABLE_TOP = 0.3

# The converter's offers, as the garage's BuyCarSelection trades them.
CONVERSIONS = [("Convertor1", 1, "$10"), ("Convertor2", 5, "$50"), ("Convertor3", 10, "$100"),
               ("Convertor4", 15, "$200"), ("Convertor5", 30, "$500"), ("Convertor6", 10, "2 REWINDS"),
               ("Convertor7", 20, "5 REWINDS"), ("Convertory8", 40, "10 REWINDS")]
SHOP_OFFERS = [("GetOneRewind", 2, "1 REWIND"), ("GetTwoRewind", 4, "2 REWINDS"), ("GetThreeRewind", 5, "3 REWINDS"),
               ("Get25Dolloar", 5, "$2500"), ("Get60Dollar", 10, "$6000")]

# What the built game measured of each car template (stagerush --measure-cars), by car number;
# gen_scenes.py fills it before the menu scene is made.
_MEASURED = {}

STYLE_NAMES = {"hatch": "HATCHBACK", "saloon": "SALOON", "estate": "ESTATE", "pickup": "PICKUP", "rally": "RALLY",
               "coupe": "COUPE", "supercar": "SUPERCAR"}


def use_measured(rows):
    """rows: the JSON list --measure-cars prints."""
    _MEASURED.clear()
    _MEASURED.update({r["car"]: r for r in rows})


def figures(n):
    """Top speed (km/h), 0-100 km/h (s) and grip (g) of car n, as measured."""
    if n not in _MEASURED:
        raise SystemExit(f"garage: car {n} has no measured figures (gen_scenes.py measures them with the game)")
    r = _MEASURED[n]
    return round(r["topKmh"]), round(r["zeroTo100"], 1), round(r["lateralG"], 1)


def bar_share(value, values, higher_is_better=True):
    """Where a car stands among the garage's: a quarter bar for the weakest, full for the best."""
    lo, hi = min(values), max(values)
    t = 1.0 if hi == lo else (value - lo) / (hi - lo)
    return 0.25 + 0.75 * (t if higher_is_better else 1 - t)


def showroom_model(row):
    """A race template's body and wheels only: no physics, driver, sound or boost flame."""
    template = cars.car(row)
    parts = [c for c in template.get("children", []) if c["name"] != "Flame"]
    lift = TURNTABLE_TOP + 0.59  # wheel centres sit 0.25 under the body, tyres are 0.34 round
    return obj(f"ShowCar{row[0][3:]}", [], parts, active=False, position=[0, lift, 0])


def _strip(name, pos, scale, color):
    return obj(name, [{"type": "MeshRenderer", "shape": "box", "color": list(color), "unlit": True}],
               position=pos, scale=scale)


def showroom(gp):
    """The lit set: floor, walls with light strips, the turntable with the twelve cars, the camera."""
    floor = obj("Floor", [{"type": "MeshRenderer", "shape": "plane", "color": [0.16, 0.17, 0.2, 1]}],
                scale=[60, 1, 60])
    walls = [obj("BackWall", [{"type": "MeshRenderer", "shape": "box", "color": [0.2, 0.22, 0.27, 1]}],
                 position=[0, 5, 14], scale=[40, 10, 0.5]),
             obj("LeftWall", [{"type": "MeshRenderer", "shape": "box", "color": [0.18, 0.2, 0.25, 1]}],
                 position=[-16, 5, 0], scale=[0.5, 10, 40]),
             obj("RightWall", [{"type": "MeshRenderer", "shape": "box", "color": [0.18, 0.2, 0.25, 1]}],
                 position=[16, 5, 0], scale=[0.5, 10, 40])]
    lights = [_strip(f"LightStrip{i}", [x, 8.5, 13.6], [6, 0.4, 0.2], (1, 0.96, 0.88)) for i, x in
              enumerate((-11, 0, 11))]
    ring = obj("Ring", [{"type": "MeshRenderer", "shape": "cylinder", "color": [0.95, 0.6, 0.15, 1], "unlit": True}],
               position=[0, 0.05, 0], scale=[7.4, 0.1, 7.4])
    base = obj("Base", [{"type": "MeshRenderer", "shape": "cylinder", "color": [0.3, 0.32, 0.37, 1]}],
               position=[0, TURNTABLE_TOP / 2, 0], scale=[7, TURNTABLE_TOP, 7])
    models = [showroom_model(row) for row in cars.CARS]
    models[0]["active"] = True
    spin = obj("Turntable", [{"type": "RotateCar", "speed": 12}], [base] + models, rotation=[0, 210, 0])
    lookat = obj("CarCentre", [], position=[0, 1.1, 0])
    camera = obj("GarageCamera", [
        {"type": "Camera", "fieldOfView": 42, "clearFlags": "color", "backgroundColor": [0.05, 0.06, 0.09, 1]},
        {"type": "GarageTouchRotation", "target": f"@{SHOWROOM}/CarCentre", "distance": 9.5, "yMinLimit": 2,
         "yMaxLimit": 45, "minx": 0, "dragSpeed": 8, "fitWidth": 6.5}],
        tag="MainCamera", position=[0, 4, -9], rotation=[14, -25, 0])
    light = obj("StudioLight", [{"type": "SceneLighting", "sunDirection": [-0.3, -0.85, 0.45],
                                 "sunIntensity": 1.1, "ambientColor": [0.45, 0.47, 0.55, 1],
                                 "skyTopColor": [0.05, 0.06, 0.09, 1], "skyHorizonColor": [0.1, 0.11, 0.15, 1],
                                 "groundColor": [0.2, 0.2, 0.24, 1], "fog": False}])
    chosen = {"type": "SelectedCarShow", "allcars": _car_refs("Turntable/ShowCar"),
              "allcarsdetail": _detail_refs(gp), "Carname": _plate_refs(gp)}
    return [obj(SHOWROOM, [chosen], [light, floor, ring] + walls + lights + [spin, lookat, camera], active=False)]


def _car_refs(prefix):
    return [f"@{SHOWROOM}/{prefix}{n}" for n in range(1, 13)]


def _detail_refs(gp):
    return [f"@{gp}/Details{n}" for n in range(1, 13)]


def _plate_refs(gp):
    return [f"@{gp}/NamePlate{n}" for n in range(1, 13)]


def wallet(name="Wallet", side="left"):
    """Money over gold in a 240 x 100 box in a top corner: clear of the 700-pixel column down the
    middle where the menu's panels put their titles. The main panel keeps its top left corner
    for the free-money button, the garage its top left for BACK and the title."""
    row = lambda y: rect((0, 0.5), (1, 0.5), (62, y - 22), (-14, y + 22))
    corner = rect((0, 0), (0, 0), (20, 14), (260, 114)) if side == "left" else rect((1, 0), (1, 0), (-260, 14), (-20, 114))
    return obj(name, [corner,
                      {"type": "Image", "color": list(CARD), "cornerRadius": 22},
                      {"type": "MoneyAndGoldCollection", "ShowMoney": f"@{{self}}/Money", "ShowGold": f"@{{self}}/Gold"}],
               [obj("MoneyIcon", [centered(34, 34, 36, -23, anchor=(0, 0.5)), {"type": "Image", "sprite": "coin",
                                                                              "color": list(CASH)}]),
                label("Money", "0", row(-23), size=30, bold=True, color=CASH, align=0),
                obj("GoldIcon", [centered(34, 34, 36, 23, anchor=(0, 0.5)), {"type": "Image", "sprite": "gem",
                                                                           "color": list(GEMS)}]),
                label("Gold", "0", row(23), size=30, bold=True, color=GEMS, align=0)])


def _bind_self(o, path):
    """Wallet references name the wallet by its final path once it is placed."""
    for c in o["components"]:
        for k, v in list(c.items()):
            if isinstance(v, str) and "{self}" in v:
                c[k] = v.replace("{self}", path)
    return o


def placed_wallet(parent_path, name="Wallet", side="left"):
    return _bind_self(wallet(name, side), f"{parent_path}/{name}")


def _bar(name, y, fraction, color):
    return obj(name, [rect((0, 0.5), (1, 0.5), (20, y - 5), (-20, y + 5)),
                      {"type": "ProgressBar", "value": round(fraction, 3), "fillColor": list(color),
                       "backColor": [1, 1, 1, 0.12], "cornerRadius": 4}])


def details_panel(n, figs, gp):
    """Car n's card: its body, and bars for what it measured against the rest of the garage."""
    top, accel, grip = figs[n - 1]
    raw = [_MEASURED[k + 1] for k in range(len(figs))]
    rows = [("TOP SPEED", f"{top} km/h", bar_share(raw[n - 1]["topKmh"], [r["topKmh"] for r in raw])),
            ("0-100 KM/H", f"{accel:.1f} s", bar_share(raw[n - 1]["zeroTo100"], [r["zeroTo100"] for r in raw], False)),
            ("GRIP", f"{grip:.1f} g", bar_share(raw[n - 1]["lateralG"], [r["lateralG"] for r in raw]))]
    style = STYLE_NAMES[cars.Car(*cars.CARS[n - 1]).style]
    kids = [label("Title", f"CAR {n}", rect((0, 0), (0.4, 0), (20, 10), (0, 40)), size=24, bold=True,
                  color=(0.75, 0.8, 0.95, 1), align=0),
            label("Body", style, rect((0.4, 0), (1, 0), (0, 10), (-20, 40)), size=20, color=(0.7, 0.75, 0.85, 1),
                  align=2)]
    for i, (caption, value, fraction) in enumerate(rows):
        y = -80 + i * 54
        kids += [label(f"Caption{i + 1}", caption, rect((0, 0.5), (0.5, 0.5), (20, y - 38), (0, y - 8)),
                       size=20, color=(0.7, 0.75, 0.85, 1), align=0),
                 label(f"Figure{i + 1}", value, rect((0.5, 0.5), (1, 0.5), (0, y - 40), (-20, y - 6)), size=26,
                       bold=True, align=2),
                 _bar(f"Bar{i + 1}", y + 4, fraction, ORANGE)]
    select = button("SelectButton", "SELECT", rect((0, 1), (1, 1), (20, -84), (-20, -20)),
                    [binding(f"@{gp}/Garage", "CarBuySelection", "Opencar", n - 1)], color=GREEN, size=30)
    kids.append(select)
    if n > 1:
        kids.append(lock(n, gp))
    # Upright: a card above the two rows of tiles, the car in sight above it.
    return obj(f"Details{n}", [rect((0, 1), (0, 1), (30, -540), (390, -220)),
                               tall(rect((0.5, 1), (0.5, 1), (-240, -530), (240, -210))),
                               {"type": "Image", "color": list(CARD), "cornerRadius": 20}], kids, active=n == 1)


def lock(n, gp):
    """Covers the select button of a car not yet bought: its price and the buy button."""
    buy = button(f"BuyButton{n}", "BUY", rect((0.55, 0), (1, 1), (0, 8), (-8, -8)),
                 [binding(f"@{gp}/Garage", "BuyCarSelection", f"Car{n}")], color=ORANGE, size=28, active=False)
    return obj(f"Lock{n}", [rect((0, 1), (1, 1), (14, -96), (-14, -10)),
                            {"type": "Image", "color": [0.1, 0.1, 0.14, 1], "cornerRadius": 16}], [
        obj("LockIcon", [centered(40, 40, 34, 0, anchor=(0, 0.5)), {"type": "Image", "sprite": "lock",
                                                                     "color": [0.85, 0.87, 0.95, 1]}]),
        label("Price", f"${PRICES[n]}", rect((0, 0), (0.55, 1), (62, 0), (0, 0)), size=28, bold=True, color=CASH,
              align=0),
        buy])


def name_plate(n):
    return obj(f"NamePlate{n}", [rect((0.5, 1), (0.5, 1), (-240, -204), (240, -140)),
                                 tall(rect((0.5, 0), (0.5, 0), (-240, 176), (240, 240))),
                                 {"type": "Image", "color": list(CARD), "cornerRadius": 32}],
               [label("Name", NAMES[n - 1].upper(), stretch(), size=40, bold=True)], active=n == 1)


def car_tiles(gp):
    tiles = []
    for n in range(1, 13):
        x = (n - 6.5) * 96
        color = cars.CARS[n - 1][1]
        row, col = (n - 1) // 6, (n - 1) % 6
        tile_box = tall(centered(86, 74, (col - 2.5) * 96, -150 + row * 88, anchor=(0.5, 1)))  # upright: two rows
        tiles.append(upright(button(f"Tile{n}", str(n), centered(86, 74, x, -60, anchor=(0.5, 1)),
                            [binding(f"@{gp}/Garage", "CarBuySelection", "CarNumber", n - 1),
                             binding(f"@{gp}/Garage", "BuyCarSelection", "Carbuy", n - 2 if n > 1 else -1)],
                            color=(color[0] * 0.8, color[1] * 0.8, color[2] * 0.8, 1), size=30), tile_box))
    return obj("Tiles", [stretch()], tiles)


def garage_panel_items(gp):
    """The garage panel's contents; the panel itself stays see-through so the showroom shows and
    drags reach the orbit camera."""
    panel_path = gp
    figs = [figures(n) for n in range(1, len(cars.CARS) + 1)]
    details = [details_panel(n, figs, panel_path) for n in range(1, 13)]
    plates = [name_plate(n) for n in range(1, 13)]
    shop = {"type": "BuyCarSelection", "buybutton": [f"@{panel_path}/Details{n}/Lock{n}/BuyButton{n}" for n in range(2, 13)],
            "convertorpanel": f"@{CONVERTER}"}
    for n in range(2, 13):
        shop[f"car{n}lockbutton"] = f"@{panel_path}/Details{n}/Lock{n}"
        shop[f"car{n}textbutton"] = f"@{panel_path}/Details{n}/Lock{n}/Price"
        shop[f"car{n}price" if n <= 9 else f"car{n}priceGold"] = PRICES[n]
    garage = obj("Garage", [{"type": "CarBuySelection", "AllCars": _car_refs("Turntable/ShowCar"),
                             "Cardetails": _detail_refs(gp), "carName": _plate_refs(gp)}, shop])
    gold = upright(button("ConvertButton", "GOLD", rect((1, 0), (1, 0), (-440, 22), (-280, 82)),
                          [binding(f"@{CONVERTER}", "PanelVisibility", "Show")], color=(0.6, 0.45, 0.1, 1), size=26),
                   rect((0, 0), (0, 0), (30, 100), (190, 160)))
    # Top bar: the panel's BACK (30-190) and the title on the left, gold and wallet on the right.
    return [garage, label("Title", "GARAGE", rect((0, 0), (0, 0), (210, 20), (450, 84)), size=44, bold=True, align=0),
            gold, placed_wallet(panel_path, side="right"),
            upright(label("Hint", "drag to look around", rect((0.5, 1), (0.5, 1), (-200, -134), (200, -104)),
                          size=20, color=(0.7, 0.75, 0.85, 0.8)), rect((0.5, 0), (0.5, 0), (-200, 248), (200, 278))),
            car_tiles(gp)] + details + plates


def _offer(name, y, x, cost, gain, target, component, method, width=360, height=96):
    return button(name, "", centered(width, height, x, y), [binding(target, component, method)],
                  color=(0.12, 0.16, 0.26, 1), children=[
        label("Gain", gain, rect((0, 0), (0.6, 1), (20, 0), (0, 0)), size=30, bold=True, align=0,
              color=CASH if gain.startswith("$") else (0.75, 0.6, 1, 1)),
        obj("GoldIcon", [centered(32, 32, -90, 0, anchor=(1, 0.5)), {"type": "Image", "sprite": "gem", "color": list(GEMS)}]),
        label("Cost", str(cost), rect((1, 0), (1, 1), (-70, 0), (-16, 0)), size=30, bold=True, color=GEMS, align=2)])


def _tile_offer(name, x, y, cost, gain, target, method):
    """A converter offer: what it gives over what it costs."""
    money = gain.startswith("$")
    return button(name, "", centered(190, 120, x, y), [binding(target, "BuyCarSelection", method)],
                  color=(0.12, 0.16, 0.26, 1), children=[
        label("Gain", gain, rect((0, 0), (1, 0.5), (6, 8), (-6, 0)), size=28 if money else 24, bold=True,
              color=CASH if money else (0.75, 0.6, 1, 1)),
        obj("GoldIcon", [centered(30, 30, -22, 26), {"type": "Image", "sprite": "gem", "color": list(GEMS)}]),
        label("Cost", str(cost), rect((0.5, 0.5), (1, 1), (0, 0), (-20, -8)), size=28, bold=True, color=GEMS, align=0)])


def converter_panel(gp):
    """A canvas of its own, above the garage: it opens when money is short. It stays clear of the
    top bar, so the wallet is in sight while gold is traded."""
    offers = []
    for i, (method, cost, gain) in enumerate(CONVERSIONS):
        col, row = i % 4, i // 4
        offer = _tile_offer(f"{method}Button", -303 + col * 202, -50 + row * 128, cost, gain, f"@{gp}/Garage", method)
        offers.append(upright(offer, centered(190, 120, -101 + (i % 2) * 202, -170 + (i // 2) * 128)))
    box = obj("ConverterPanel", [centered(860, 440, 0, 40), tall(centered(680, 760, 0, 20)), {"type": "Image", "color": [0.06, 0.08, 0.14, 0.97],
                                                            "cornerRadius": 28}, {"type": "PanelVisibility"}], [
        upright(label("Title", "CONVERT GOLD", centered(600, 50, 0, -184), size=40, bold=True, color=GEMS),
                centered(600, 50, 0, -330)),
        upright(label("Note", "Not enough money? Trade gold for money or race rewinds.", centered(800, 32, 0, -142),
                      size=24, color=(0.8, 0.85, 1, 1)), centered(620, 60, 0, -275)),
        upright(button("CloseButton", "CLOSE", centered(220, 60, 0, 180),
                       [binding(f"@{CONVERTER}", "PanelVisibility", "Hide")], color=RED, size=28),
                centered(220, 60, 0, 320)),
    ] + offers, active=False)
    return obj("ConverterCanvas", [{"type": "Canvas", "sortOrder": 20}, stretch()], [box])


def shop_panel_items(panel_path):
    """The currency shop: three rewind offers on the left, two money offers on the right."""
    offers = []
    for i, (m, cost, gain) in enumerate(SHOP_OFFERS):
        col, row = (0, i) if i < 3 else (1, i - 3)
        offer = _offer(f"{m}Button", -112 + row * 110, -210 + 420 * col, cost, gain, f"@{panel_path}/Counter",
                       "ShopManagementAxe", m, width=400)
        offers.append(upright(offer, centered(400, 96, 0, -200 + i * 106)))  # upright: one column
    # The panel brings its own title and back button.
    return [obj("Counter", [{"type": "ShopManagementAxe"}]),
            placed_wallet(panel_path),
            upright(label("Note", "Rewinds bought here are yours in every race.", centered(700, 40, 0, -185), size=26,
                          color=(0.8, 0.85, 1, 1)), centered(680, 40, 0, -285))] + offers



def menu_parts(gp, sp, menu_path):
    """Everything the main menu carries of the garage and the shop:
    roots          scene roots to add (the showroom set, hidden until the garage opens, and the
                   converter canvas)
    garage_controls objects to show only while the garage is open (the showroom)
    garage_items   children of the garage panel (keep the panel see-through: the showroom shows
                   through it and drags reach the orbit camera)
    shop_items     children of the shop panel
    menu_wallet    the wallet for the main panel's top-right corner; its first start is the
                   game's first-run set-up, so the main panel must show it when the menu opens
    """
    return {"roots": showroom(gp) + [converter_panel(gp)],
            "garage_controls": [f"@{SHOWROOM}"],
            "garage_items": garage_panel_items(gp),
            "shop_items": shop_panel_items(sp),
            "menu_wallet": placed_wallet(menu_path, side="right")}
