"""What a player sees of a hazard before reaching it: a chevron board on a post, on the hazard's
side of the road, far enough ahead to steer clear at full speed, and a block striped so that its
shape reads from afar."""
from ui import obj
from worldkit import placer

# Metres before the hazard: at the fastest car's top speed over a second of notice, and close
# enough that the board still points at the hazard round a bend.
WARN_AHEAD = 65.0
SIGN_OUT = 1.6  # m beyond the hazard's own offset, clear of the line that passes it
YELLOW, BLACK, GREY = [1, 0.82, 0.08, 1], [0.05, 0.05, 0.05, 1], [0.55, 0.57, 0.6, 1]


def warning_sign(name, road_ref, distance, lateral):
    """A yellow board with a black chevron pointing away from the hazard at `lateral`, the way to
    steer. No collider: it warns, it does not stop a car."""
    side = 1 if lateral > 0 else -1
    at = placer(road_ref, round(max(5.0, distance - WARN_AHEAD), 1), round(lateral + side * SIGN_OUT, 2))

    def part(n, pos, scale, colour, roll=0):
        return obj(n, [{"type": "MeshRenderer", "shape": "box", "color": colour, "unlit": True}],
                   position=pos, rotation=[0, 0, roll], scale=scale)
    return obj(name, [at], children=[
        part("Post", [0, 1.1, 0.06], [0.14, 2.2, 0.1], GREY),
        part("Board", [0, 2.0, 0], [1.3, 0.95, 0.06], YELLOW),
        part("ChevronUp", [0.08 * side, 2.16, 0], [0.62, 0.17, 0.1], BLACK, 35 * side),
        part("ChevronDown", [0.08 * side, 1.84, 0], [0.62, 0.17, 0.1], BLACK, -35 * side)])


def block_stripes(size):
    """Black bands across a yellow block of size [x, y, z], and a lamp on top."""
    x, y, z = size
    bands = [obj(f"Band{i}", [{"type": "MeshRenderer", "shape": "box", "color": BLACK}],
                 position=[0, 0, round(z * f, 2)], scale=[x + 0.02, y + 0.02, round(z * 0.14, 2)])
             for i, f in enumerate((-0.32, 0, 0.32))]
    # A striped pole with a lamp stands above the block, where nothing touches it without the
    # block: it shows over the kerb and the cars ahead from far off.
    pole = [obj(f"Pole{i}", [{"type": "MeshRenderer", "shape": "box", "color": BLACK if i % 2 else YELLOW,
                              "unlit": True}],
                position=[0, round(y / 2 + 0.2 + 0.4 * i, 2), 0], scale=[0.16, 0.4, 0.16]) for i in range(4)]
    lamp = obj("Lamp", [{"type": "MeshRenderer", "shape": "sphere", "color": [1, 0.3, 0.05, 1], "unlit": True}],
               position=[0, round(y / 2 + 1.75, 2), 0], scale=[0.4, 0.4, 0.4])
    return bands + pole + [lamp]
