#pragma once
// Small links between race components. Triggers talk to the controllers of other race kinds
// (the rival and checkpoint controllers, the checkpoint clock) through their registered names,
// so one trigger works in every race scene and simply does nothing where that controller is
// missing.
#include <string>
#include <string_view>

#include "platform/Ref.h"

namespace sr {

class Component;
class SceneObject;

// The component registered as typeName on the scene object named objectName, or null.
Component* FindComponentOn(std::string_view objectName, std::string_view typeName);

// Runs a registered method of target; false (and a log line) when target is empty or its type
// has no such method.
bool CallRegistered(Component* target, std::string_view method);
bool CallRegistered(Component* target, std::string_view method, int arg);

// Shows or hides an object the scene may have left unset.
void SetShown(const Ref<SceneObject>& object, bool shown);

// A value as the race displays show it: no decimals, halves away from zero.
std::string WholeNumberText(float value);

// Balances stop at the largest int instead of wrapping into a debt.
int SaturatingAdd(int a, int b);

}  // namespace sr
