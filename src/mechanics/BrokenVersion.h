#pragma once
// Swapping a scene object for its prepared broken version, shared by the breakable props and
// the breakable car.
#include "platform/Template.h"

namespace sr {

class SceneObject;

// The copy takes the object's world pose; the object goes at the end of the frame. Without a
// broken version nothing breaks, rather than a prop vanishing without a trace.
// Returns whether the swap happened.
bool ReplaceByBrokenVersion(SceneObject& object, const Template& broken);

}  // namespace sr
