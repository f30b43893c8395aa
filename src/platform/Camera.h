#pragma once
// A view into the scene. Several cameras may be active: they draw in order of depth, each into
// its viewport rectangle, so a rear view with a higher depth and a small rectangle sits on top
// of the race view. The camera looks along its object's forward axis (+Z).
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sr {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60;      // vertical, degrees
  float orthographicSize = 5;  // half the view height in world units
  float nearClip = 0.3f;
  float farClip = 1000;
  float depth = 0;             // higher draws later, on top
  // Viewport as fractions of the screen, (0,0) top-left like the UI.
  Vec2 viewportMin{0, 0};
  Vec2 viewportMax{1, 1};
  // "sky" (gradient and fog colour), "color" (backgroundColor), "depth" (keep what is
  // below, clear depth only) or "none".
  std::string clearFlags = "sky";
  Color backgroundColor{0.09f, 0.11f, 0.16f, 1};

  // Screen points are reference-canvas pixels with y down, as Input::mousePosition() gives.
  // Viewport points are 0..1 across this camera's rectangle with y up, z a distance along
  // the view axis.
  Ray ScreenPointToRay(Vec2 screen) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;  // z: distance in front of the camera
  Vec3 WorldToScreenPoint(Vec3 world) const;   // z: distance in front of the camera
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  Ray ViewportPointToRay(Vec2 viewport) const;
  // The vertical angle drawn: fieldOfView, opened up on a view taller than wide so an upright
  // phone still sees the road's width rather than a slot of it.
  float drawnFieldOfView() const;
  float aspect() const;  // of its viewport on the current screen

  // The enabled camera of an active object tagged "MainCamera"; failing that, the active
  // camera drawn first. Null when the scene has none.
  static Camera* main();
};

// The drawing surface, in reference-canvas pixels: the 1280x720 canvas (720x1280 on a window
// taller than wide) stretched to the window's aspect, never smaller than the reference in
// either direction. Headless runs keep 1280x720.
class Screen {
 public:
  static float width() { return s().width; }
  static float height() { return s().height; }
  static int pixelWidth() { return s().pixelWidth; }
  static int pixelHeight() { return s().pixelHeight; }
  static float scale() { return s().scale; }  // window pixels per reference pixel

  static constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;
  // Set by the window when its size changes; also used by tests to fake a window.
  static void SetPixelSize(int w, int h) {
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    State& st = s();
    // A portrait screen keeps the reference's short side across its width: the UI keeps its
    // size on a phone held upright instead of shrinking to fit 1280 across.
    const bool portrait = w < h;
    float sx = w / (portrait ? kReferenceHeight : kReferenceWidth), sy = h / (portrait ? kReferenceWidth : kReferenceHeight);
    st.scale = sx < sy ? sx : sy;
    st.pixelWidth = w;
    st.pixelHeight = h;
    st.width = w / st.scale;
    st.height = h / st.scale;
  }

 private:
  struct State {
    int pixelWidth = 1280, pixelHeight = 720;
    float width = kReferenceWidth, height = kReferenceHeight, scale = 1;
  };
  static State& s() {
    static State state;
    return state;
  }
};

}  // namespace sr
