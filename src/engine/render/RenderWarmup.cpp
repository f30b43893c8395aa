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

using Roots = std::vector<std::unique_ptr<SceneObject>>;

SceneObject* Add(Roots& roots, const char* name, Vec3 pos) {
  auto o = std::make_unique<SceneObject>(name);
  o->transform().SetLocalPosition(pos);
  roots.push_back(std::move(o));
  return roots.back().get();
}

// A camera looking at the origin, under a sky of the default lighting. Only a camera that
// clears to the sky draws it, so the sky's two programs are built in a pass of their own.
Roots View(bool sky) {
  Roots roots;
  Add(roots, "Sky", {})->AddComponent<SceneLighting>();
  SceneObject* o = Add(roots, "Camera", {0, 2, -6});
  o->transform().LookAt({0, 0.5f, 0});
  auto* cam = o->AddComponent<Camera>();
  cam->clearFlags = sky ? "sky" : "color";
  return roots;
}

void Box(Roots& roots, const char* name, Vec3 pos, Color c, const char* texture, bool shadow) {
  auto* m = Add(roots, name, pos)->AddComponent<MeshRenderer>();
  m->shape = "box";
  m->color = c;
  m->texture = texture;
  m->castShadow = shadow;
}

}  // namespace

RenderWarmup::RenderWarmup() {
  // A pass a program, or a pipeline state of one, as far as the scene can choose them.
  std::vector<Roots> passes(5);
  Box(passes[0], "Opaque", {-1, 0.5f, 0}, {1, 1, 1, 1}, "", false);
  Box(passes[1], "Shadow", {-1, 0.5f, 0}, {1, 1, 1, 1}, "", true);
  Box(passes[3], "Textured", {0, 0.5f, 2}, {1, 1, 1, 1}, "asphalt", false);
  // See-through meshes are plain: a ghost car is the only one any scene has. A textured one
  // would be one more shader variant resident for the whole game (about 0.5 MB).
  Box(passes[4], "Glass", {1, 0.5f, 0}, {1, 1, 1, 0.5f}, "", false);
  const size_t skyPass = 2;  // nothing but the sky
  for (size_t i = 0; i < passes.size(); ++i) {
    auto scene = std::make_unique<Scene>(-1, "render warm-up");
    // Components are added before the objects go into the scene: out of a scene an object is
    // inactive, so no lifecycle runs, and placing it runs none either.
    Roots roots = View(i == skyPass);
    for (auto& o : passes[i]) roots.push_back(std::move(o));
    for (auto& r : roots) scene->AddRoot(std::move(r));
    scenes_.push_back(std::move(scene));
  }
}

RenderWarmup::~RenderWarmup() = default;

bool RenderWarmup::Step(Renderer& renderer) {
  if (next_ < scenes_.size()) renderer.Render(scenes_[next_++]->roots(), 1, 1);
  return next_ >= scenes_.size();
}

void RenderWarmup::Finish(Renderer& renderer) {
  while (!Step(renderer)) {
  }
}

}  // namespace sr
