#include "platform/ComponentRegistry.h"

#include "engine/runtime/EngineAccess.h"

namespace sr {

std::unique_ptr<Component> ComponentRegistry::Create(const TypeInfo& t, SceneObject& obj) const {
  auto c = t.create();
  EngineAccess::Attach(*c, obj, &t.name, t.hooks);
  return c;
}

}  // namespace sr
