"""The colours every scene's interface shares, named once: a button is the same green in the
menu, the garage and every race."""

GREEN = (0.15, 0.7, 0.3, 1)
RED = (0.85, 0.2, 0.2, 1)
ORANGE = (0.95, 0.55, 0.1, 1)
BLUE = (0.16, 0.47, 0.95, 1)
PURPLE = (0.5, 0.3, 0.85, 1)
PINK = (0.95, 0.45, 0.65, 1)  # a painted button still waiting for its press

GOLD = (1, 0.78, 0.15, 1)  # titles
PALE = (0.8, 0.85, 1, 1)  # hints and captions
SELECTED = (1, 0.75, 0.1, 1)
BG = (0.05, 0.09, 0.18, 1)
BG2 = (0.01, 0.02, 0.05, 1)

HUD = (0.05, 0.06, 0.1, 0.72)  # the race displays' boxes: the road shows through a little

# The wallet's currencies and the garage's cards.
CASH = (0.55, 1, 0.55, 1)
GEMS = (1, 0.8, 0.2, 1)
CARD = (0.04, 0.05, 0.08, 0.82)
