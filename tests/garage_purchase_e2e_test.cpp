// A player on a fresh store with money to spend: buys car 5 in the garage, chooses it, drives a
// chapter stage, and the race builds its car from template 5. Played by an input script through
// the real menu, map and race scenes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameSession.h"
#include "engine/runtime/Runtime.h"
#include "garage/BuyCarSelection.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "platform/VehicleController.h"
#include "progress/StoreKeys.h"
#include "race/Spawncar.h"
#include "shared/PlayerCar.h"

namespace sr {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScript = R"(# the first-run name, then the garage
0.5 click MenuCanvas/NamePanel/NameField
0.6 text Ada
0.8 click MenuCanvas/NamePanel/OkButton
1.2 click MenuCanvas/MainPanel/GarageButton
1.6 click MenuCanvas/GaragePanel/Tiles/Tile5
2.0 click MenuCanvas/GaragePanel/Details5/Lock5/BuyButton5
2.4 click MenuCanvas/GaragePanel/Details5/SelectButton
2.8 click MenuCanvas/GaragePanel/BackButton
# career, the first environment, its first stage
3.2 click MenuCanvas/MainPanel/PlayButton
4.5 click MapCanvas/ModePanel/CareerButton
5.0 click MapCanvas/EnvironmentMap/Environment1
5.5 click MapCanvas/StagePanel1/Stages/Stage1
)";

float EngineForceOf(const Template& t) {
  SceneObject* copy = Scenes::Instantiate(t, {0, -500, 0}, {});
  VehicleController* v = copy ? copy->GetComponent<VehicleController>() : nullptr;
  float force = v ? v->engineForce : -1;
  if (copy) Scenes::Destroy(copy);
  return force;
}

TEST(GaragePurchase, CarFiveBoughtInTheGarageIsTheCarTheRaceBuilds) {
  const fs::path script = fs::temp_directory_path() / ("stagerush_garage_" + std::to_string(::getpid()) + ".txt");
  std::ofstream(script) << kScript;
  Options o;
  o.headless = true;
  o.store = ":memory:";
  o.inputScript = script.string();
  o.scenesDir = STAGERUSH_SCENES_DIR;
  GameSession session(o);
  std::string error;
  ASSERT_TRUE(session.Start(error)) << error;
  ProgressStore::SetInt(kMoney, 100000);

  int bought = 0;
  Spawncar* spawner = nullptr;
  for (int frame = 0; frame < 60 * 12 && !spawner; ++frame) {
    ASSERT_TRUE(session.Step()) << session.runtime().fatalError();
    if (!bought && BuyCarSelection::Owned(5)) bought = frame;
    if (Scenes::activeName() == "RACE 01") spawner = Scenes::FindComponent<Spawncar>();
  }
  fs::remove(script);
  ASSERT_TRUE(bought) << "car 5 was never bought";
  ASSERT_NE(spawner, nullptr) << "no chapter stage started; the game is in " << Scenes::activeName();
  EXPECT_EQ(ProgressStore::GetInt(PurchaseKey(5)), 5);
  EXPECT_EQ(ProgressStore::GetInt(kPlayerCarSelection), 5);
  EXPECT_EQ(ProgressStore::GetInt(kSpawnpoint), 1);

  SceneObject* car = Scenes::Find(kPlayerCarName);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(spawner->spawned(), car);
  // Each template carries its own engine: the race's car has car 5's, not car 1's.
  const float force = car->GetComponent<VehicleController>()->engineForce;
  EXPECT_EQ(force, EngineForceOf(spawner->car[4]));
  EXPECT_NE(force, EngineForceOf(spawner->car[0]));
}

}  // namespace
}  // namespace sr
