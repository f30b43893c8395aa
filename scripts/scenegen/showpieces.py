"""Moving scenery of the environments' free layouts: windmills, a flag raised as the car
passes and a sliding deck that carries the car."""
from ui import obj
from worldkit import box, placer


def windmill(name, road_ref, distance, lateral, speed=50):
    """A tower whose blades turn about the axis facing the road."""
    blades = obj("Blades", [{"type": "CubeMapRotation", "speed": speed}], [
        box("BladeA", [0, 0, 0], [0.9, 13, 0.2], (0.95, 0.95, 0.92, 1)),
        box("BladeB", [0, 0, 0], [13, 0.9, 0.2], (0.95, 0.95, 0.92, 1)),
        box("Hub", [0, 0, -0.2], [1.2, 1.2, 0.6], (0.6, 0.2, 0.15, 1))], position=[0, 14, -1.6])
    return obj(name, [placer(road_ref, distance, lateral, yaw=90 if lateral > 0 else -90)], [
        box("Tower", [0, 7, 0], [2.4, 14, 2.4], (0.85, 0.82, 0.75, 1), shadow=True),
        box("Cap", [0, 14.5, 0], [3, 2, 3.2], (0.6, 0.2, 0.15, 1)), blades])


def flag_gate(name, parent_path, road_ref, distance, colour=(1, 0.75, 0.1, 1)):
    """A mast beside the road whose flag runs up when the car crosses the line beside it."""
    flag = obj("Flag", [{"type": "PoseAnimation", "offset": [0, 6, 0], "duration": 1.5, "autoStart": False}],
               [box("Cloth", [1.1, 0, 0], [2.2, 1.4, 0.08], colour)], position=[0, 2.5, 0])
    mast = obj("Mast", [placer(road_ref, distance, 10, align=False)],
               [box("Pole", [0, 5, 0], [0.25, 10, 0.25], (0.75, 0.75, 0.78, 1)), flag])
    line = obj("Line", [placer(road_ref, distance, 0, height=1.5),
                        {"type": "BoxCollider", "size": [26, 3, 2], "isTrigger": True},
                        {"type": "TriggerMentionForanimation",
                         "objGame": f"@{parent_path}/{name}/Mast/Flag:PoseAnimation"}])
    return obj(name, [], [mast, line])


def sliding_deck(name, road_ref, distance, travel=14, period=3.0, width=12, length=16):
    """A steel deck lying on the road that shuttles back and forth along it: a car on it rides
    along, gaining or losing a few metres. Moved by its pose with no body of its own, so the
    ride comes from the carry alone and not from friction as well."""
    steel, hazard = (0.42, 0.46, 0.52, 1), (0.95, 0.78, 0.1, 1)
    parts = [box("Plate", [0, -0.05, 0], [width, 0.3, length], steel, shadow=True)]
    for end, z in (("Front", length / 2 - 0.4), ("Back", -length / 2 + 0.4)):
        parts.append(box(f"{end}Edge", [0, 0.11, z], [width, 0.04, 0.8], hazard))
    for side, x in (("Left", -width / 2 + 0.3), ("Right", width / 2 - 0.3)):
        parts.append(box(f"{side}Rail", [x, 0.11, 0], [0.6, 0.04, length], hazard))
    zone = obj("Zone", [{"type": "BoxCollider", "isTrigger": True, "center": [0, 1.6, 0],
                         "size": [width, 3, length]},
                        {"type": "TriggerMoveScriptObstacle"}])
    deck = obj("Deck", [{"type": "BoxCollider", "center": [0, -0.05, 0], "size": [width, 0.3, length]},
                        {"type": "PoseAnimation", "offset": [0, 0, travel], "duration": period, "pingPong": True}],
               parts + [zone])
    return obj(name, [placer(road_ref, distance)], [deck])
