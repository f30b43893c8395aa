// Assists of the control page: the steering pull leaves the middle of the road alone, pulls
// back towards the centre line and never takes more than a quarter lock; toggles flip their key.
#include <gtest/gtest.h>

#include "frontend/SettingToggle.h"
#include "platform/PlayerCarDriver.h"
#include "platform/ProgressStore.h"
#include "scene_kit.h"

namespace sr {
namespace {

TEST(SteeringAssist, PullsBackTowardsTheCentreLineGently) {
  struct Case { float offsetRight, pull; } cases[] = {
      {0, 0}, {0.75f, 0}, {-0.7f, 0}, {1.75f, -0.08f}, {-1.75f, 0.08f}, {9, -0.25f}, {-30, 0.25f}};
  for (const Case& c : cases) EXPECT_NEAR(PlayerCarDriver::AssistPull(c.offsetRight), c.pull, 1e-5f) << c.offsetRight;
}

TEST(SettingToggleTest, FlipsItsKeyAndNamesTheState) {
  ProgressStore::DeleteAll();
  Runtime rt;
  testkit::SceneKit kit{rt};
  rt.OpenEmptyScene("menu");
  SceneObject* canvas = kit.Canvas("Canvas");
  Button* b = kit.LabelledButton("Ghosts", canvas, {0.5f, 0.5f}, {0, 0}, {200, 60}, "GHOSTS");
  auto* toggle = b->object().AddComponent<SettingToggle>();
  toggle->key = "GhostsOff";
  toggle->caption = "GHOSTS";
  toggle->invert = true;
  toggle->label = b->object().GetComponentInChildren<TextLabel>();
  rt.Frame(1.0 / 60);
  EXPECT_EQ(toggle->label->text, "GHOSTS: ON");
  toggle->Toggle();
  EXPECT_EQ(ProgressStore::GetInt("GhostsOff"), 1);
  EXPECT_EQ(toggle->label->text, "GHOSTS: OFF");
  toggle->Toggle();
  EXPECT_EQ(ProgressStore::GetInt("GhostsOff"), 0);
}

}  // namespace
}  // namespace sr
