#pragma once
// Small links between components: finding a component another race kind may not carry, showing
// an object the scene may have left unset, and leaving a scene that may be paused.
#include <string_view>

#include "platform/Ref.h"

namespace sr {

class Component;
class SceneObject;

// The component registered as typeName on the scene object named objectName, or null.
Component* FindComponentOn(std::string_view objectName, std::string_view typeName);

// Shows or hides an object the scene may have left unset.
void SetShown(const Ref<SceneObject>& object, bool shown);

// A scene change from a button that may be pressed while paused: the next scene must not start
// frozen, so the time scale goes back to 1 first.
void LoadSceneUnpaused(int buildIndex);
void LoadSceneUnpaused(std::string_view name);

}  // namespace sr
