#pragma once
// The rival race's place display ("2 /  5"): the player and four rivals ranked each frame by
// straight-line distance to one shared target waypoint that moves on as cars pass waypoints.
#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/UI.h"

namespace sr {

class PositionGameManager : public Component {
 public:
  static constexpr int kCars = 5;  // the player and four rivals

  // The first instance created in the scene; waypoint triggers reach the display through it.
  static inline Ref<PositionGameManager> positiongame;

  std::vector<Ref<SceneObject>> waypoint;
  int number = 0;
  Ref<SceneObject> waypointlog;
  float Playerdistance = 0;
  std::array<float, 4> EnemyDistance{};  // EnemyDistance1 .. EnemyDistance4
  Ref<SceneObject> PlayerCar;
  std::array<Ref<SceneObject>, 4> EnemyCar{};  // EnemyCar1 .. EnemyCar4
  Ref<TextLabel> Position;

  void Awake() override;
  void Update() { PositionofPlayer(); }

  void PositionofPlayer();
  void CalltheTrigger();

 private:
  bool MeasureDistances(Vec3 target);
  int PlaceOfPlayer() const;
};

}  // namespace sr
