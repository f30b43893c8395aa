/*
 * Works out the player's place among five cars by comparing straight-line distances to one shared
 * waypoint. CalltheTrigger chooses the waypoint by moving number along the list, and
 * PositionofPlayer measures the cars against it and writes the place to the label. If the waypoint
 * or a car is missing, the label keeps its last text.
 */
#include "modes/PositionGameManager.h"

#include <algorithm>
#include <string>

#include "platform/ComponentRegistry.h"
#include "platform/Scenes.h"
#include "shared/PlayerCar.h"

namespace sr {

void PositionGameManager::Awake() {
  // The first instance to wake keeps the shared reference while it is set; later ones do not
  // replace it.
  if (!positiongame) positiongame = this;
}

void PositionGameManager::PositionofPlayer() {
  // With number outside the list, the waypoint used last, or one set from the scene, stays the
  // target.
  if (!waypoint.empty() && number >= 0 && static_cast<size_t>(number) < waypoint.size())
    waypointlog = waypoint[static_cast<size_t>(number)];
  SceneObject* target = waypointlog.get();
  if (!target) return;
  // Looked up again on each call until the car is found, so it may appear after this component.
  if (!PlayerCar) PlayerCar = Scenes::Find(kPlayerCarName);
  if (!MeasureDistances(target->transform().position())) return;
  if (TextLabel* label = Position.get()) label->SetText(std::to_string(PlaceOfPlayer()) + " /  5");
}

bool PositionGameManager::MeasureDistances(Vec3 target) {
  SceneObject* player = PlayerCar.get();
  if (!player) return false;
  // All rivals are checked before anything is written, so a failed call leaves the earlier
  // distances whole.
  for (const Ref<SceneObject>& e : EnemyCar)
    if (!e) return false;
  Playerdistance = Distance(target, player->transform().position());
  for (size_t i = 0; i < EnemyCar.size(); ++i)
    EnemyDistance[i] = Distance(target, EnemyCar[i]->transform().position());
  return true;
}

// Ties rank the player behind the rivals level with it: the place is the number of cars at the
// player's distance or nearer.
int PositionGameManager::PlaceOfPlayer() const {
  // The player's own distance is copied into the array, so the exact float comparison below always
  // finds a match.
  std::array<float, kCars> sorted{Playerdistance, EnemyDistance[0], EnemyDistance[1],
                                  EnemyDistance[2], EnemyDistance[3]};
  std::sort(sorted.begin(), sorted.end());
  int place = 1;
  // Runs to the end without stopping at the first match, so the last equal entry decides. Player
  // 12 against 8, 12, 15 and 20 sorts to 8, 12, 12, 15, 20 and gives place 3.
  for (int j = 0; j < kCars; ++j)
    if (sorted[static_cast<size_t>(j)] == Playerdistance) place = j + 1;
  return place;
}

void PositionGameManager::CalltheTrigger() {
  // With five waypoints, number goes from 4 to 5 and wraps to 0, so the route repeats lap after
  // lap. An empty list also gives 0.
  ++number;
  // ">=" rather than "==": a start index beyond the list must not run on for ever.
  if (static_cast<size_t>(number) >= waypoint.size() || number < 0) number = 0;
}

SR_REGISTER_COMPONENT(PositionGameManager) {
  r.Field("waypoint", &PositionGameManager::waypoint);
  r.Field("number", &PositionGameManager::number);
  r.Field("waypointlog", &PositionGameManager::waypointlog);
  r.Field("Playerdistance", &PositionGameManager::Playerdistance);
  r.Numbered("EnemyDistance", &PositionGameManager::EnemyDistance);
  r.Field("PlayerCar", &PositionGameManager::PlayerCar);
  r.Numbered("EnemyCar", &PositionGameManager::EnemyCar);
  r.Field("Position", &PositionGameManager::Position);
  r.Method("PositionofPlayer", &PositionGameManager::PositionofPlayer);
  r.Method("CalltheTrigger", &PositionGameManager::CalltheTrigger);
}

}  // namespace sr
