/*
 * Spawns the broken copy at the object's pose, then requests the object's destruction.
 */
#include "mechanics/BrokenVersion.h"

#include "platform/Scenes.h"

namespace sr {

bool ReplaceByBrokenVersion(SceneObject& object, const Template& broken) {
  // Several contacts in one frame still give one copy, since the first has already requested
  // destruction.
  if (!broken || object.destroyRequested()) return false;
  Scenes::Instantiate(broken, object.transform().position(), object.transform().rotation());
  Scenes::Destroy(&object);
  return true;
}

}  // namespace sr
