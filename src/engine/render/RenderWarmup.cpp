#include "engine/render/RenderWarmup.h"

#include "engine/render/Renderer.h"
#include "platform/Camera.h"
#include "platform/Light.h"
#include "platform/Mesh.h"
#include "platform/Particles.h"
#include "platform/SceneObject.h"

namespace sr {
namespace {

SceneObject* Add(std::vector<std::unique_ptr<SceneObject>>& roots, const char* name, Vec3 pos) {
  auto o = std::make_unique<SceneObject>(name);
  o->transform().SetLocalPosition(pos);
  roots.push_back(std::move(o));
  return roots.back().get();
}

void Box(SceneObject* o, Color c, const char* texture, bool shadow) {
  auto* m = o->AddComponent<MeshRenderer>();
  m->shape = "box";
  m->color = c;
  m->texture = texture;
  m->castShadow = shadow;
}

}  // namespace

RenderWarmup::RenderWarmup() {
  Add(roots_, "Sky", {})->AddComponent<SceneLighting>();
  SceneObject* cam = Add(roots_, "Camera", {0, 2, -6});
  cam->transform().LookAt({0, 0.5f, 0});
  cam->AddComponent<Camera>();
  Box(Add(roots_, "Opaque", {-1, 0.5f, 0}), {1, 1, 1, 1}, "", true);
  Box(Add(roots_, "Textured", {0, 0.5f, 2}), {1, 1, 1, 1}, "asphalt", false);
  Box(Add(roots_, "Glass", {1, 0.5f, 0}), {1, 1, 1, 0.5f}, "", false);
  Box(Add(roots_, "Ice", {2, 0.5f, 1}), {1, 1, 1, 0.5f}, "snow", false);
}

RenderWarmup::~RenderWarmup() = default;

void RenderWarmup::Run(Renderer& renderer) { renderer.Render(roots_, 1, 1); }

}  // namespace sr
