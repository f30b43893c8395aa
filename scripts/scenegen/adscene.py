"""The ad objects of the main menu, and the ad settings file written beside the build list."""
import json
import os

from ui import binding, button, canvas, obj, rect

SETTINGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ads.json")


def settings():
    """ads.json: the publisher's ids (docs/ads.md); the game reads them, never code."""
    with open(SETTINGS) as f:
        return json.load(f)


def menu_objects():
    """Root objects for scene 0: both ad managers (each on a root of its own, since they outlive
    the scene) and the FREE MONEY button. The top banner is the manager's own."""
    free_money = button("FreeMoney", "FREE MONEY", rect((1, 0), (1, 0), (-320, 20), (-20, 100)),
                        [binding("@Freemoniads", "Freemoniads", "AddverShow")],
                        color=(0.95, 0.7, 0.1, 1), size=30)
    return [
        obj("MobileAdsManager", [{"type": "MobileAdsManager"}]),
        obj("Freemoniads", [{"type": "Freemoniads", "watchVideoReward": 50}]),
        canvas("AdsCanvas", [free_money], sort=5),
    ]
