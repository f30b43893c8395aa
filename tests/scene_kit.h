/*
 * Each helper creates objects in the runtime's active scene, which must already be open, and
 * returns a plain pointer to something the scene owns. Nearly all of them go through Obj, which
 * places an object under a parent or at the root, and then add and fill in one component. The UI
 * helpers stack the same way: LabelledButton builds on Box, and Box on Rect. Road is the
 * exception, returning mesh data that the caller has to attach, and RoadPoint gives positions
 * along the same curve.
 */
#pragma once
// Builds small scenes in code for unit, render and UI tests and benchmarks: a lit 3D view
// with cars made of primitives, a road ribbon, props, and UI canvases.
#include <cmath>
#include <memory>
#include <string>

#include "engine/runtime/Runtime.h"
#include "platform/Camera.h"
#include "platform/Light.h"
#include "platform/Mesh.h"
#include "platform/Particles.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace sr::testkit {

struct SceneKit {
  Runtime& rt;

  // The pose is local, so under a parent it is relative to that parent; without one it is the
  // world pose.
  SceneObject* Obj(const std::string& name, SceneObject* parent = nullptr, Vec3 pos = {}, Vec3 scale = {1, 1, 1},
                   Vec3 euler = {}) {
    auto o = std::make_unique<SceneObject>(name);
    o->transform().SetLocalPosition(pos);
    o->transform().SetLocalScale(scale);
    o->transform().SetLocalEulerAngles(euler);
    return parent ? parent->AddChild(std::move(o)) : rt.activeScene()->AddRoot(std::move(o));
  }

  MeshRenderer* Mesh(SceneObject* o, const std::string& shape, Color c, bool shadow = false) {
    auto* m = o->AddComponent<MeshRenderer>();
    m->shape = shape;
    m->color = c;
    m->castShadow = shadow;
    return m;
  }

  Camera* MainCamera(Vec3 pos, Vec3 lookAt) {
    SceneObject* o = Obj("Main Camera");
    o->SetTag("MainCamera");
    o->transform().SetLocalPosition(pos);
    // Comes after the position is set, since the direction to the target depends on where the
    // camera stands.
    o->transform().LookAt(lookAt);
    return o->AddComponent<Camera>();
  }

  void Lighting() { Obj("Sky")->AddComponent<SceneLighting>(); }

  void Ground(float size = 400) {
    Mesh(Obj("Ground", nullptr, {0, 0, 0}, {size, 1, size}), "plane", {0.33f, 0.55f, 0.27f, 1});
  }

  // A low-poly car: the root carries the body (and the shadow), the cabin and wheels hang
  // under it, the way the car templates are built.
  SceneObject* Car(const std::string& name, Vec3 pos, float yawDeg, Color paint) {
    // The root keeps a scale of 1 and the body's stretch sits on a child, so the cabin and wheels
    // are not distorted by it.
    SceneObject* car = Obj(name, nullptr, pos, {1, 1, 1}, {0, yawDeg, 0});
    SceneObject* body = Obj("Body", car, {0, 0.55f, 0}, {1.8f, 0.55f, 4.0f});
    Mesh(body, "box", paint, true);
    Mesh(Obj("Cabin", car, {0, 1.05f, -0.2f}, {1.5f, 0.5f, 2.0f}), "box", {0.12f, 0.14f, 0.2f, 1});
    for (int i = 0; i < 4; ++i) {
      // Odd i is the +x side and the first two are at +z: 0 gives (-0.92, 1.3), 1 (0.92, 1.3), 2
      // (-0.92, -1.3) and 3 (0.92, -1.3).
      float x = i % 2 ? 0.92f : -0.92f, z = i < 2 ? 1.3f : -1.3f;
      Mesh(Obj("Wheel", car, {x, 0.36f, z}, {0.72f, 0.3f, 0.72f}, {0, 0, 90}), "cylinder", {0.08f, 0.08f, 0.09f, 1});
    }
    return car;
  }

  SceneObject* Canvas(const std::string& name, int sortOrder = 0) {
    SceneObject* o = Obj(name);
    // Qualified because inside this struct the plain name Canvas means the method.
    o->AddComponent<sr::Canvas>()->sortOrder = sortOrder;
    return o;
  }

  SceneObject* Rect(const std::string& name, SceneObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 offMin,
                    Vec2 offMax) {
    SceneObject* o = Obj(name, parent);
    auto* r = o->AddComponent<RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->offsetMin = offMin;
    r->offsetMax = offMax;
    return o;
  }

  // A rectangle of fixed size centred on an anchor point.
  SceneObject* Box(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 center, Vec2 size) {
    // With centre (0, 100) and size (200, 60), h is (100, 30) and the offsets run from (-100, 70)
    // to (100, 130). Both anchors are the same point, so the size does not follow the parent.
    Vec2 h = size * 0.5f;
    return Rect(name, parent, anchor, anchor, center - h, center + h);
  }

  Image* Panel(SceneObject* o, Color c, float radius = 18) {
    auto* im = o->AddComponent<Image>();
    im->color = c;
    im->cornerRadius = radius;
    return im;
  }

  TextLabel* Label(SceneObject* o, const std::string& text, float size, Color c = {1, 1, 1, 1}, bool bold = true) {
    auto* l = o->AddComponent<TextLabel>();
    l->text = text;
    l->fontSize = size;
    l->color = c;
    l->bold = bold;
    return l;
  }

  // A button with its caption as a child label filling it.
  Button* LabelledButton(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 center, Vec2 size,
                         const std::string& caption, Color color = {0.18f, 0.45f, 0.9f, 1}) {
    SceneObject* o = Box(name, parent, anchor, center, size);
    auto* b = o->AddComponent<Button>();
    b->color = color;
    SceneObject* text = Rect("Text", o, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Label(text, caption, 34);
    return b;
  }

  // A road ribbon along a gentle S-curve, from startZ for length metres, as one mesh.
  std::shared_ptr<MeshData> Road(float length, float width = 10, float step = 4, float startZ = 0) {
    auto m = std::make_shared<MeshData>();
    // Rounds down, so a remainder shorter than a step is left off: length 10 with step 4 gives
    // rows at 0, 4 and 8. The step must be above zero.
    int n = static_cast<int>(length / step);
    for (int i = 0; i <= n; ++i) {
      float z = startZ + i * step;
      float x = std::sin(z * 0.004f) * 60.f;
      float dx = std::cos(z * 0.004f) * 60.f * 0.004f;
      // The curve runs along (dx, 0, 1), and (1, 0, -dx) is at right angles to it, which keeps the
      // road equally wide through the bends.
      Vec3 side = Normalize(Vec3{1, 0, -dx}) * (width * 0.5f);
      // Raised slightly so that the ribbon does not share a plane with Ground at y 0 and flicker
      // against it.
      Vec3 c{x, 0.02f, z};
      m->positions.push_back(c - side);
      m->positions.push_back(c + side);
      m->normals.push_back({0, 1, 0});
      m->normals.push_back({0, 1, 0});
      // The shade changes every three rows: rows 0 to 2 are lighter, 3 to 5 darker.
      Color asphalt = (i / 3) % 2 ? Color{0.24f, 0.24f, 0.26f, 1} : Color{0.27f, 0.27f, 0.29f, 1};
      m->colors.push_back(asphalt);
      m->colors.push_back(asphalt);
      if (i > 0) {
        // Joins this row to the one before, which is why row 0 is skipped. For i = 1 the triangles
        // are 0, 2, 1 and 1, 2, 3, wound the same way so that both face up.
        uint32_t a = 2 * (i - 1), b = a + 1, c2 = a + 2, d = a + 3;
        m->indices.insert(m->indices.end(), {a, c2, b, b, c2, d});
      }
    }
    return m;
  }

  // Repeats the centre line formula from Road, so the two must change together or objects placed
  // with it drift off the ribbon.
  static Vec3 RoadPoint(float z) { return {std::sin(z * 0.004f) * 60.f, 0, z}; }
};

}  // namespace sr::testkit
