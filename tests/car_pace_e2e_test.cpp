// The garage's order is the order of pace: chapter stage 7, driven by the bot and by the player
// model in each of the twelve cars, chosen as the command line chooses them, is won by every
// car (none wrecks on the line car 1 wins on) and in less time the later the car.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/Options.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "progress/StoreKeys.h"
#include "race/GameManagerForChapter.h"

namespace {

float StageTime(int car, const std::string& driver, int stage) {
  sr::Options o;
  std::string error;
  EXPECT_TRUE(sr::ParseOptions({"--headless", "--autoplay", "--driver", driver, "--store", ":memory:", "--ads", "off",
                                "--scene", "RACE 01", "--stage", std::to_string(stage), "--car", std::to_string(car)},
                               o, error))
      << error;
  o.scenesDir = STAGERUSH_SCENES_DIR;
  sr::GameSession session(o);
  if (!session.Start(error)) {
    ADD_FAILURE() << error;
    return 0;
  }
  auto* gm = sr::Scenes::FindComponent<sr::GameManagerForChapter>();
  if (!gm) {
    ADD_FAILURE() << "no chapter controller";
    return 0;
  }
  for (int f = 0; f < 60 * 120 && !gm->outcome().over(); ++f) session.Step();
  EXPECT_EQ(sr::ProgressStore::GetInt(sr::kPlayerCarSelection), car) << "the run drove another car";
  EXPECT_TRUE(gm->outcome().won()) << "car " << car << " (" << driver << ") did not win";
  return gm->outcome().time;
}

TEST(CarPace, EachLaterCarWinsTheReferenceStageQuicker) {
  constexpr int kStage = 7;
  for (const char* driver : {"bot", "human"}) {
    std::vector<float> times;
    for (int car = 1; car <= sr::kCarCount; ++car) {
      times.push_back(StageTime(car, driver, kStage));
      std::printf("%s, car %d: %.2f s\n", driver, car, times.back());
    }
    for (size_t i = 1; i < times.size(); ++i) {
      // The bot drives the same line every time: strictly quicker. The player model wanders,
      // so a tenth either way is noise; over the garage it must still gain a clear margin.
      const float slack = std::string(driver) == "bot" ? 0.f : 0.15f;
      EXPECT_LT(times[i], times[i - 1] + slack) << driver << ": car " << i + 1 << " against car " << i;
    }
    EXPECT_LT(times.back(), times.front() * 0.93f) << driver << ": the last car is not much quicker than the first";
  }
}

}  // namespace
