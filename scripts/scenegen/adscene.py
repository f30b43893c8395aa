"""The ad objects of the main menu, and the ad settings file written beside the build list."""
import json
import os

from ui import binding, button, canvas, obj, rect

SETTINGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ads.json")


def settings():
    """ads.json: the publisher's ids (docs/ads.md); the game reads them, never code."""
    with open(SETTINGS) as f:
        return json.load(f)


def free_money_button():
    """FREE MONEY: a video of the second service; a finished one pays in this scene only. Top left,
    clear of the wallet; a menu may put it on its main panel so other panels cover it."""
    return button("FreeMoney", "FREE MONEY", rect((0, 0), (0, 0), (20, 20), (300, 96)),
                  [binding("@Freemoniads", "Freemoniads", "AddverShow")], color=(0.95, 0.7, 0.1, 1), size=28)


def menu_objects(with_button=True):
    """Root objects for scene 0: both ad managers (each on a root of its own, since they outlive
    the scene) and, unless the menu places it itself, the FREE MONEY button on a canvas of its own.
    The top banner is the manager's own."""
    roots = [
        obj("MobileAdsManager", [{"type": "MobileAdsManager"}]),
        obj("Freemoniads", [{"type": "Freemoniads", "watchVideoReward": 50}]),
    ]
    if with_button:
        roots.append(canvas("AdsCanvas", [free_money_button()], sort=5))
    return roots
