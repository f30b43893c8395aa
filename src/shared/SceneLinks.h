#pragma once
// Small links between race components: finding a component another race kind may not carry,
// and showing an object the scene may have left unset.
#include <string_view>

#include "platform/Ref.h"

namespace sr {

class Component;
class SceneObject;

// The component registered as typeName on the scene object named objectName, or null.
Component* FindComponentOn(std::string_view objectName, std::string_view typeName);

// Shows or hides an object the scene may have left unset.
void SetShown(const Ref<SceneObject>& object, bool shown);

}  // namespace sr
