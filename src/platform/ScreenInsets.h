#pragma once
// Strips along the top and bottom edge of the screen that something other than the game's
// own UI occupies (an ad banner), in canvas pixels. Canvases are laid out in what remains,
// so menus and race screens keep clear of them; only a canvas marked ignoreInsets (the ad
// layer itself) spans the whole screen.
namespace sr {

class ScreenInsets {
 public:
  static float top() { return s().top; }
  static float bottom() { return s().bottom; }
  // Set by the engine's ad layer; tests set it to check layouts under a banner.
  static void Set(float top, float bottom) {
    s().top = top < 0 ? 0 : top;
    s().bottom = bottom < 0 ? 0 : bottom;
  }

 private:
  struct State {
    float top = 0, bottom = 0;
  };
  static State& s() {
    static State state;
    return state;
  }
};

}  // namespace sr
