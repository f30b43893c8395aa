"""The two chapter race scenes: "RACE 01" (stages 1-15, gameRally) and "Race 02" (16-23)."""
from menus import chapter_controller, chapter_interface
from stages import finish_line, road_object, route, scenery, stage_length, start_point
from ui import loading_page, obj

GM = "@GameManager"


def prizes():
    money = [150 + 50 * i + 10 * (i * i // 4) for i in range(23)]
    gold = [2 + i // 2 for i in range(23)]
    return money, gold


def cameras(intro_at=None):
    cams = [obj("DriveCamera", [{"type": "Camera", "fieldOfView": 62, "farClip": 900},
                                {"type": "ChaseCamera"}], tag="MainCamera", position=[0, 5, -10])]
    if intro_at is not None:
        x, y, z = intro_at
        cams.append(obj("IntroCamera", [{"type": "Camera", "fieldOfView": 55, "depth": 1}],
                        position=[x + 25, y + 18, z - 30], rotation=[25, -35, 0]))
    return cams


def lighting():
    return obj("Lighting", [{"type": "SceneLighting"}])


def stage_parts(n, start, pts, widths, prefix):
    road_ref = f"@{prefix}{n}/Road"
    point = obj(f"Point{n}", [], [road_object(start, pts, widths, n), start_point(road_ref, None)], active=False)
    trigger = obj(f"Trigger{n}", [], [finish_line(road_ref, GM)], active=False)
    props = obj(f"Props{n}", [], scenery(road_ref, stage_length(n), n), active=False)
    return point, trigger, props


def race01(available):
    stages = route()
    money, gold = prizes()
    objects, layout = [], {"type": "gameRally"}
    for n in range(1, 17):  # group 16 is the scenery ahead of stage 15
        start, pts, widths = stages[n - 1]
        point, trigger, props = stage_parts(n, start, pts, widths, "Point")
        if n <= 15:
            objects += [point, trigger]
            layout[f"point{n}"] = f"@Point{n}"
            layout[f"triggerlevel{n}"] = f"@Trigger{n}"
        else:
            objects.append(point)  # its road only places the props ahead; never activated
        objects.append(props)
        layout[f"levelacids{n}"] = f"@Props{n}"
    gm = obj("GameManager", [chapter_controller(money, gold)] + race_timers(available))
    return {"objects": [gm, obj("Layout", [layout]), lighting()] + cameras() + [chapter_interface()]
            + loading_page() + objects}


def race02(available):
    stages = route()
    money, gold = prizes()
    objects = []
    layout = {"type": "GameRallyChapterTwo", "CamDrive": "@DriveCamera", "Camera2": "@IntroCamera"}
    for k, n in enumerate(range(16, 24), start=1):
        start, pts, widths = stages[n - 1]
        road_ref = f"@Point{k}/Road"
        point = obj(f"Point{k}", [], [road_object(start, pts, widths, n), start_point(road_ref, None),
                                      obj("Trigger", [], [finish_line(road_ref, GM)]),
                                      obj("Props", [], scenery(road_ref, stage_length(n), n))], active=False)
        objects.append(point)
        layout[f"point{k}"] = f"@Point{k}"
    gm = obj("GameManager", [chapter_controller(money, gold)] + race_timers(available))
    intro = stages[15][0]
    return {"objects": [gm, obj("Layout", [layout]), lighting()] + cameras(intro) + [chapter_interface()]
            + loading_page() + objects}


def race_timers(available):
    comps = []
    if "CountDown" in available:
        comps.append({"type": "CountDown"})
    return comps
