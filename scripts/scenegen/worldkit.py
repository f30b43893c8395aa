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
