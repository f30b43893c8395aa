/*
 * Null-tolerant helpers for finding components and showing objects, plus scene loads that first
 * set the time scale back to 1.
 */
#include "shared/SceneLinks.h"

#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Time.h"

namespace sr {

Component* FindComponentOn(std::string_view objectName, std::string_view typeName) {
  SceneObject* o = Scenes::Find(objectName);
  // A missing object and a missing component both give null.
  return o ? o->GetComponentByTypeName(typeName) : nullptr;
}

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.get()) o->SetActive(shown);
}

void LoadSceneUnpaused(int buildIndex) {
  Time::SetTimeScale(1);
  Scenes::Load(buildIndex);
}

void LoadSceneUnpaused(std::string_view name) {
  Time::SetTimeScale(1);
  Scenes::Load(name);
}

}  // namespace sr
