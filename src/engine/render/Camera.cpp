#include "platform/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Runtime.h"
#include "platform/ComponentRegistry.h"
#include "platform/SceneObject.h"

namespace sr {
namespace {

constexpr float kRadians = 3.14159265358979f / 180.f;

struct ViewRect {
  float x0, y0, x1, y1;
};

ViewRect RectOf(const Camera& c) {
  float w = Screen::width(), h = Screen::height();
  return {c.viewportMin.x * w, c.viewportMin.y * h, c.viewportMax.x * w, c.viewportMax.y * h};
}

// The camera-space point (x right, y up, z ahead) at normalised device x, y and distance z.
Vec3 CameraSpace(const Camera& c, float nx, float ny, float z) {
  float a = c.aspect();
  if (c.orthographic) return {nx * c.orthographicSize * a, ny * c.orthographicSize, z};
  float t = std::tan(c.drawnFieldOfView() * 0.5f * kRadians);
  return {nx * t * a * z, ny * t * z, z};
}

void CollectCameras(SceneObject& o, std::vector<Camera*>& out) {
  // An inactive object ends the walk for its whole subtree.
  if (!o.activeInHierarchy()) return;
  for (Camera* c : o.GetComponents<Camera>())
    if (c->enabled()) out.push_back(c);
  for (auto& ch : o.children()) CollectCameras(*ch, out);
}

}  // namespace

float Camera::aspect() const {
  ViewRect r = RectOf(*this);
  float h = r.y1 - r.y0;
  // A rectangle without height yields 1 instead of a division by zero.
  return h > 0 ? (r.x1 - r.x0) / h : 1.f;
}

// Half-way between keeping the vertical angle and keeping the horizontal one: a 9:16 view sees
// three quarters of the landscape width again without the fish-eye of all of it.
float Camera::drawnFieldOfView() const {
  const float a = aspect();
  if (orthographic || a >= 1) return fieldOfView;
  const float t = std::tan(Clamp(fieldOfView, 1, 179) * 0.5f * kRadians) / std::sqrt(a);
  return std::min(2 * std::atan(t) / kRadians, 150.f);
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
  ViewRect r = RectOf(*this);
  float w = r.x1 - r.x0, h = r.y1 - r.y0;
  // Screen y runs down and viewport y runs up: in a rectangle from 0 to 600, pixel 150 becomes
  // 0.75.
  return {w > 0 ? (s.x - r.x0) / w : 0, h > 0 ? 1 - (s.y - r.y0) / h : 0, s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
  ViewRect r = RectOf(*this);
  return {r.x0 + v.x * (r.x1 - r.x0), r.y0 + (1 - v.y) * (r.y1 - r.y0), v.z};
}

Ray Camera::ViewportPointToRay(Vec2 v) const {
  float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
  Quat q = transform().rotation();
  Vec3 eye = transform().position();
  // Orthographic rays are parallel and start at different points on the camera's plane;
  // perspective rays all start at the eye and differ in direction.
  if (orthographic) return {eye + q * CameraSpace(*this, nx, ny, 0), Normalize(q * Vec3{0, 0, 1})};
  return {eye, Normalize(q * CameraSpace(*this, nx, ny, 1))};
}

Ray Camera::ScreenPointToRay(Vec2 s) const {
  Vec3 v = ScreenToViewportPoint({s.x, s.y, 0});
  return ViewportPointToRay({v.x, v.y});
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
  Vec3 v = ScreenToViewportPoint(s);
  // s.z is the distance along the camera's forward axis, not along the ray; in perspective, 0
  // gives the camera position itself.
  return transform().position() + transform().rotation() * CameraSpace(*this, v.x * 2 - 1, v.y * 2 - 1, s.z);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 local = transform().rotation().Inverse() * (world - transform().position());
  float a = aspect();
  float nx, ny;
  if (orthographic) {
    nx = local.x / (orthographicSize * a);
    ny = local.y / orthographicSize;
  } else {
    float t = std::tan(drawnFieldOfView() * 0.5f * kRadians);
    float z = std::fabs(local.z) > 1e-6f ? local.z : 1e-6f;
    nx = local.x / (z * t * a);
    ny = local.y / (z * t);
  }
  return ViewportToScreenPoint({(nx + 1) * 0.5f, (ny + 1) * 0.5f, local.z});
}

Camera* Camera::main() {
  Runtime* rt = Runtime::Current();
  Scene* scene = rt ? rt->activeScene() : nullptr;
  if (!scene) return nullptr;
  std::vector<Camera*> cams;
  for (auto& r : scene->roots()) CollectCameras(*r, cams);
  Camera* first = nullptr;
  for (Camera* c : cams) {
    // The first tagged camera in hierarchy order wins at once, whatever its depth. Otherwise the
    // lowest depth is taken, and the strict comparison keeps the earlier camera on a tie.
    if (c->object().CompareTag("MainCamera")) return c;
    if (!first || c->depth < first->depth) first = c;
  }
  return first;
}

SR_REGISTER_COMPONENT(Camera) {
  r.Field("orthographic", &Camera::orthographic);
  r.Field("fieldOfView", &Camera::fieldOfView);
  r.Field("orthographicSize", &Camera::orthographicSize);
  r.Field("nearClip", &Camera::nearClip);
  r.Field("farClip", &Camera::farClip);
  r.Field("depth", &Camera::depth);
  r.Field("viewportMin", &Camera::viewportMin);
  r.Field("viewportMax", &Camera::viewportMax);
  r.Field("clearFlags", &Camera::clearFlags);
  r.Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace sr
