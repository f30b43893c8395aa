"""Helpers that build the 3D objects of any scene: primitive shapes and the road placer."""
from ui import obj


def placer(road, distance, lateral=0.0, height=0.0, yaw=0.0, fit=False, align=True):
    p = {"type": "RoadPlacer", "road": road, "distance": distance, "lateral": lateral, "height": height,
         "yaw": yaw, "alignToRoad": align}
    if fit:
        p["fitWidth"] = True
    return p


def box(name, pos, scale, color, shadow=False, extra=()):
    return obj(name, [{"type": "MeshRenderer", "shape": "box", "color": list(color), "castShadow": shadow}]
               + list(extra), position=pos, scale=scale)


def shape(name, kind, pos, scale, color):
    return obj(name, [{"type": "MeshRenderer", "shape": kind, "color": list(color)}], position=pos, scale=scale)


def arch(name, at, banner, trigger, children=(), active=True):
    """A gate across the road: two posts and a banner (its MeshRenderer) over a trigger volume
    with the trigger components; at is the road placer that stands it on the road."""
    return obj(name, [at, {"type": "BoxCollider", "isTrigger": True, "size": [30, 5, 3]}] + list(trigger), [
        box("PostLeft", [-8.5, 1.5, 0], [0.6, 8, 0.6], (0.9, 0.9, 0.9, 1)),
        box("PostRight", [8.5, 1.5, 0], [0.6, 8, 0.6], (0.9, 0.9, 0.9, 1)),
        obj("Banner", [banner], position=[0, 5.2, 0], scale=[17.6, 1.6, 0.3])] + list(children), active=active)
