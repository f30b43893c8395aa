#pragma once
// Creates the player's car, the one chosen in the garage, at the spawner's own place; a
// choice the player does not own drives the best car owned instead.
#include <array>

#include "platform/Component.h"
#include "platform/Template.h"
#include "progress/StoreKeys.h"

namespace sr {

class SceneObject;

class Spawncar : public Component {
 public:
  static constexpr int kCars = kCarCount;

  std::array<Template, kCars> car{};  // car1 .. car12

  void Awake() override;

  SceneObject* spawned() const { return spawned_.get(); }

 private:
  Ref<SceneObject> spawned_;
};

}  // namespace sr
