#include "engine/render/RenderWarmup.h"

#include "engine/render/Renderer.h"
#include "engine/runtime/Scene.h"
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

RenderWarmup::RenderWarmup() : scene_(std::make_unique<Scene>(-1, "render warm-up")) {
  // Components are added before the objects go into the scene: out of a scene an object is
  // inactive, so no lifecycle runs, and placing it runs none either.
  std::vector<std::unique_ptr<SceneObject>> roots;
  Add(roots, "Sky", {})->AddComponent<SceneLighting>();
  SceneObject* cam = Add(roots, "Camera", {0, 2, -6});
  cam->transform().LookAt({0, 0.5f, 0});
  cam->AddComponent<Camera>();
  Box(Add(roots, "Opaque", {-1, 0.5f, 0}), {1, 1, 1, 1}, "", true);
  Box(Add(roots, "Textured", {0, 0.5f, 2}), {1, 1, 1, 1}, "asphalt", false);
  // See-through meshes are plain: a ghost car is the only one any scene has. A textured one
  // would be one more shader variant resident for the whole game (about 0.5 MB).
  Box(Add(roots, "Glass", {1, 0.5f, 0}), {1, 1, 1, 0.5f}, "", false);
  for (auto& r : roots) scene_->AddRoot(std::move(r));
}

RenderWarmup::~RenderWarmup() = default;

void RenderWarmup::Run(Renderer& renderer) { renderer.Render(scene_->roots(), 1, 1); }

}  // namespace sr
