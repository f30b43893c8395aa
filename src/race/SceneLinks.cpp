/*
 * Helpers that let race components reach objects and methods by name, and that turn numbers into
 * display text or capped sums. Both CallRegistered forms go through FindRegistered, which checks
 * the name and the argument kind before anything is called.
 */
#include "race/SceneLinks.h"

#include <cmath>
#include <limits>

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"

namespace sr {

namespace {
// A null target returns null without a log line; an unregistered type, an unknown name or a
// different argument kind is logged.
const MethodInfo* FindRegistered(Component* target, std::string_view method, ArgKind arg) {
  if (!target) return nullptr;
  const TypeInfo* type = ComponentRegistry::Get().Find(target->typeName());
  const MethodInfo* m = type ? type->FindMethod(method) : nullptr;
  if (!m || m->arg != arg) {
    Log::Write(target->typeName() + " has no method " + std::string(method));
    return nullptr;
  }
  return m;
}
}  // namespace

Component* FindComponentOn(std::string_view objectName, std::string_view typeName) {
  SceneObject* o = Scenes::Find(objectName);
  return o ? o->GetComponentByTypeName(typeName) : nullptr;
}

bool CallRegistered(Component* target, std::string_view method) {
  const MethodInfo* m = FindRegistered(target, method, ArgKind::None);
  if (!m) return false;
  m->call(*target, BindingArg{});
  return true;
}

bool CallRegistered(Component* target, std::string_view method, int arg) {
  const MethodInfo* m = FindRegistered(target, method, ArgKind::Int);
  if (!m) return false;
  BindingArg a;
  // The kind has to be set along with the value, as the argument carries its own type to the call.
  a.kind = ArgKind::Int;
  a.i = arg;
  m->call(*target, a);
  return true;
}

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.get()) o->SetActive(shown);
}

std::string WholeNumberText(float value) {
  // Clamp before converting: a runaway value must not overflow the integer conversion.
  const double limit = 2147483647.0;
  // NaN and infinity show as 0, while a finite 3e9 stops at 2147483647.
  const double v = std::isfinite(value) ? std::fmax(-limit, std::fmin(limit, double(value))) : 0.0;
  return std::to_string(std::lround(v));
}

int SaturatingAdd(int a, int b) {
  // The sum is made in the wider type, so 2147483000 + 1000 is seen to pass the limit and returns
  // 2147483647.
  const long long s = static_cast<long long>(a) + b;
  if (s > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (s < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(s);
}

}  // namespace sr
