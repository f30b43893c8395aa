"""Helpers that build scene-file objects for UI trees (1280x720 reference canvas)."""
from palette import BLUE


def rect(amin=(0.5, 0.5), amax=(0.5, 0.5), omin=(-50, -50), omax=(50, 50)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "offsetMin": list(omin), "offsetMax": list(omax)}


def centered(w, h, x=0, y=0, anchor=(0.5, 0.5)):
    """A w x h box whose centre sits at anchor plus (x, y) reference pixels."""
    return rect(anchor, anchor, (x - w / 2, y - h / 2), (x + w / 2, y + h / 2))


def tall(r):
    """The same rectangle as a PortraitRect: where the object sits on a portrait screen."""
    return dict(r, type="PortraitRect")


def upright(o, r):
    """Gives o its own place on a portrait screen (a rect() or centered() box); returns o."""
    o["components"].insert(1, tall(r))
    return o


def stretch(margin=0):
    return rect((0, 0), (1, 1), (margin, margin), (-margin, -margin))


def obj(name, components=(), children=(), active=True, tag=None, **pose):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    for k in ("position", "rotation", "scale"):
        if k in pose:
            o[k] = list(pose[k])
    o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def canvas(name, children, sort=0):
    return obj(name, [{"type": "Canvas", "sortOrder": sort}, stretch()], children)


def panel(name, r, color=(0.06, 0.08, 0.14, 0.88), children=(), active=True, radius=24, color2=None,
          components=()):
    img = {"type": "Image", "color": list(color), "cornerRadius": radius}
    if color2:
        img["color2"] = list(color2)
    return obj(name, [r, img] + list(components), children, active=active)


def label(name, text, r, size=28, color=(1, 1, 1, 1), align=1, bold=False, active=True):
    return obj(name, [r, {"type": "TextLabel", "text": text, "fontSize": size, "color": list(color),
                          "alignment": align, "bold": bold}], active=active)


def best_line(path, size=15, **race):
    """The "best 0:41.3" line along the bottom of the button at path; blank until that race is
    won. race: stage=, environment= with level= or layout=, or circuit=."""
    best = label("Best", "", rect((0, 1), (1, 1), (4, -6 - round(size * 1.3)), (-4, -4)), size=size)
    best["components"].append(dict({"type": "StageBestTime", "label": f"@{path}/Best"}, **race))
    return best


def with_medal(best, path, medal_at):
    """best (a best_line label) and, at the rect medal_at of the button at path, a disc in the
    colour of the best medal won there (gold, silver and bronze differ in lightness too); hidden
    before the first medal. A picture, not text: it takes no strip from the caption."""
    best["components"][-1].update(medal=f"@{path}/Medal")
    disc = obj("Medal", [medal_at, {"type": "Image", "sprite": "circle", "color": [1, 1, 1, 1],
                                    "raycastTarget": False}])
    return [best, disc]


def binding(target, component, method, arg=None):
    b = {"target": target, "component": component, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, text, r, on_click=(), color=BLUE, size=30, down=(), up=(),
           interactable=True, children=(), active=True, keys=()):
    btn = {"type": "Button", "color": list(color), "onClick": list(on_click)}
    if keys:
        btn["keys"] = list(keys)
    if down:
        btn["onPointerDown"] = list(down)
    if up:
        btn["onPointerUp"] = list(up)
    if not interactable:
        btn["interactable"] = False
    # A best-time line along the bottom, and a clock along the top, take their strips from the caption.
    best = [c for c in children if c.get("name") == "Best"]
    clock = [c for c in children if c.get("name") == "Clock"]
    bottom = best[0]["components"][0]["offsetMin"][1] if best else 0
    top = clock[0]["components"][0]["offsetMax"][1] if clock else 0
    text_box = rect((0, 0), (1, 1), (0, top), (0, bottom)) if best or clock else stretch()
    kids = [label("Text", text, text_box, size=size, bold=True)] if text else []
    return obj(name, [r, btn], kids + list(children), active=active)


TOAST = "@ToastCanvas"


def toast_canvas():
    """The toast line (the Toast component): above the screens, below the loading screen; opaque,
    so what it passes over never reads through it."""
    line = panel("Panel", rect((0.5, 1), (0.5, 1), (-330, -250), (330, -180)), color=(0.05, 0.07, 0.12, 0.96),
                 radius=20, active=False, children=[label("Text", "", stretch(10), size=26, bold=True)])
    c = canvas("ToastCanvas", [line], sort=60)
    c["components"].append({"type": "Toast", "panel": f"{TOAST}/Panel", "label": f"{TOAST}/Panel/Text"})
    return c


def loading_page(owner_name="LoadingPage"):
    """The loading screen tree plus the object carrying LoadingPage."""
    pics = []
    tints = [(0.85, 0.35, 0.1), (0.1, 0.55, 0.85), (0.2, 0.7, 0.3), (0.6, 0.25, 0.75)]
    captions = ["Hold the racing line", "Boost on the straights", "Rewind a bad corner",
                "Every stage has its clock"]
    for i, (t, c) in enumerate(zip(tints, captions), start=1):
        pics.append(panel(f"Picture{i}", stretch(), color=(t[0], t[1], t[2], 1), radius=0,
                          color2=(t[0] * 0.3, t[1] * 0.3, t[2] * 0.3, 1), active=False,
                          children=[upright(label("Caption", c, centered(900, 80, 0, -120), size=44, bold=True),
                                            centered(680, 80, 0, -120))]))
    screen = panel("LoadingScreen", stretch(), color=(0.03, 0.03, 0.05, 1), radius=0, active=False,
                   children=pics + [
                       label("Title", "LOADING", centered(600, 70, 0, 150), size=40, bold=True),
                       obj("Bar", [centered(800, 34, 0, 250), tall(centered(620, 34, 0, 250)),
                                   {"type": "Slider", "value": 0, "interactable": False,
                                    "fillColor": [1.0, 0.72, 0.1, 1], "backColor": [0, 0, 0, 0.6]}]),
                       label("Percent", "0%", centered(200, 50, 0, 300), size=32, bold=True),
                   ])
    canvas_obj = canvas("LoadingCanvas", [screen], sort=100)
    page = obj(owner_name, [{"type": "LoadingPage",
                             "loadingscreen": "@LoadingCanvas/LoadingScreen",
                             "loadingscreen1": "@LoadingCanvas/LoadingScreen/Picture1",
                             "loadingscreen2": "@LoadingCanvas/LoadingScreen/Picture2",
                             "loadingscreen3": "@LoadingCanvas/LoadingScreen/Picture3",
                             "loadingscreen4": "@LoadingCanvas/LoadingScreen/Picture4",
                             "slider": "@LoadingCanvas/LoadingScreen/Bar",
                             "progressText": "@LoadingCanvas/LoadingScreen/Percent"}])
    return [canvas_obj, page]
