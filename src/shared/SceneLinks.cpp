#include "shared/SceneLinks.h"

#include "platform/SceneObject.h"
#include "platform/Scenes.h"

namespace sr {

Component* FindComponentOn(std::string_view objectName, std::string_view typeName) {
  SceneObject* o = Scenes::Find(objectName);
  return o ? o->GetComponentByTypeName(typeName) : nullptr;
}

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.get()) o->SetActive(shown);
}

}  // namespace sr
