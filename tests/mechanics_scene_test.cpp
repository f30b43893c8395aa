// The mechanics as a level designer wires them: a scene file with the race interface, the
// player's car, a prop and a boost pad loads by the registered names and plays.
#include <string>

#include "mechanics/BoostForCar.h"
#include "mechanics/RewindButton.h"
#include "mechanics/TimeBody.h"
#include "mechanics_fixture.h"
#include "platform/UI.h"
#include "progress/StoreKeys.h"

namespace sr::test {
namespace {

const std::string kScenes = std::string(STAGERUSH_SOURCE_DIR) + "/tests/fixtures/scenes";

TEST_F(MechanicsScene, RaceInterfaceFromASceneFileDrivesRewindAndBoost) {
  LoadError err;
  auto desc = ParseSceneFile(kScenes + "/mechanics_race.json", kScenes, err);
  ASSERT_TRUE(desc) << err.ToString();
  ASSERT_TRUE(BuildScene(*desc, *scene, err)) << err.ToString();
  for (auto& r : scene->roots()) Wake(r.get());
  ProgressStore::SetInt(kPlayerCarSelection, 5);

  SceneObject* car = Scenes::Find("car1(Clone)");
  auto* rewindButton = Scenes::Find("DriveCanvas/RewindButton")->GetComponent<Button>();
  auto* boostButton = Scenes::Find("DriveCanvas/BoostButton")->GetComponent<Button>();
  auto* recorder = car->GetComponent<TimeBody>();
  Frames(1);
  EXPECT_FLOAT_EQ(car->GetComponent<VehicleController>()->maxspeed, 220);
  EXPECT_EQ(Scenes::Find("DriveCanvas/RewindButton/Count")->GetComponent<TextLabel>()->text, "2");

  Until(3.1);
  boostButton->Click();
  EXPECT_FLOAT_EQ(car->GetComponent<VehicleController>()->maxspeed, 820);
  EXPECT_TRUE(Scenes::Find("car1(Clone)/Flame")->activeSelf());

  rewindButton->PointerDown();
  EXPECT_TRUE(recorder->isRewinding);
  EXPECT_EQ(ProgressStore::GetInt(kRewind), 1);
  rewindButton->PointerUp();
  EXPECT_FALSE(recorder->isRewinding);
}

}  // namespace
}  // namespace sr::test
