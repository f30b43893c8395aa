#include "app/RaceVerifier.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "app/AdversaryDriver.h"
#include "app/GameSession.h"
#include "engine/runtime/Runtime.h"
#include "modes/GameManager.h"
#include "modes/GameManagerFly.h"
#include "modes/PositionGameManager.h"
#include "modes/TimeManager.h"
#include "modes/TimeOUt.h"
#include "platform/Content.h"
#include "platform/ProgressStore.h"
#include "platform/RoadBuilder.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/VehicleController.h"
#include "platform/WaypointDriver.h"
#include "progress/CheckpointLevel.h"
#include "progress/StoreKeys.h"
#include "race/CheckPointTrigger.h"
#include "race/TriggerEnaDis.h"
#include "shared/PlayerCar.h"

namespace sr {

namespace {

constexpr int kCircuitStage = 7;
// Limit on simulated time, not real time: at 60 frames a second it allows 25200 frames, after
// which a race counts as unfinished.
constexpr double kMaxRaceSeconds = 420;

// Starts from the user's options, so settings such as the seed and reaction time carry over, and
// overrides what would let races affect each other or end early. The in-memory store keeps one
// race's money and progress out of the next and out of the player's own file.
Options Headless(const Options& base, int scene, const std::string& driver) {
  Options o = base;
  o.headless = true;
  o.autoplay = true;
  o.driver = driver;
  o.store = ":memory:";
  o.scene = std::to_string(scene);
  o.frames = -1;
  o.ads = "off";
  return o;
}

std::string Clock(int min, int sec) { return std::to_string(min) + ":" + (sec < 10 ? "0" : "") + std::to_string(sec); }

std::string Seconds(float s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", s);
  return buf;
}

std::string Payout(int money, int gold) { return "+" + std::to_string(money) + " money +" + std::to_string(gold) + " gold"; }


}  // namespace

RaceVerifier::Row RaceVerifier::DriveCourse(int environment, int mode, int level, const std::string& driver) const {
  Row row;
  row.driver = driver;
  row.race = mode == 2 ? "course " + std::to_string(environment) + " level " + std::to_string(level)
                       : "free " + std::to_string(environment) + " layout " + std::to_string(level);
  Options o = Headless(base_, Content::Get().Environment(environment)->index, driver);
  // What the level's button, or the stage panel's layout button, writes before the scene loads.
  // Appended: a car chosen on the command line stays chosen.
  std::vector<std::pair<std::string, int>> handOver =
      mode == 2 ? CheckpointLevel::HandOver(level)
                : std::vector<std::pair<std::string, int>>{
                      {kLocation, environment}, {kPlayerMode, mode}, {EnvironmentLevelKey(environment), level}};
  o.presetInts.insert(o.presetInts.end(), handOver.begin(), handOver.end());
  GameSession session(o);
  if (!session.Start(row.error)) return row;
  GameManagerFly* gm = Scenes::FindComponent<GameManagerFly>();
  TimeOUt* clock = Scenes::FindComponent<TimeOUt>();
  if (!gm || !clock) {
    row.error = "no checkpoint controller or clock";
    return row;
  }
  // The starting time is set on the first frame: lifted before that, a slow run is timed too.
  if (base_.untimed) {
    clock->min += 60;
    if (TimeManager* m = Scenes::FindComponent<TimeManager>()) {
      for (int& v : m->min) v += 60;
      m->startingcheckmin += 60;
      for (int& v : m->freeLayoutClocks) v += 60;
    }
  }
  bool over = false;
  std::string left;
  const float startedAt = Time::time();
  float endedAt = 0;
  int start = 0, lowest = std::numeric_limits<int>::max();
  const long long maxFrames = static_cast<long long>(kMaxRaceSeconds * 60);
  for (long long f = 0; f < maxFrames && !gm->outcome().settled(); ++f) {
    if (!session.Step()) break;
    const int now = clock->min * 60 + clock->sec;
    if (f == 0) start = now;
    if (!over) lowest = std::min(lowest, now);
    // The clock runs on after a win: read what it showed as the car crossed.
    if (!over && gm->outcome().over()) {
      over = true;
      left = Clock(clock->min, clock->sec);
      endedAt = Time::time() - startedAt;
    }
  }
  if (session.runtime().failed()) row.error = session.runtime().fatalError();
  const RaceOutcome& outcome = gm->outcome();
  row.won = outcome.won();
  row.result = row.won ? "won" : outcome.lost() ? "lost" : "unfinished";
  // A blast leaves the wreck behind; otherwise the clock ran out.
  if (outcome.lost()) row.result += Scenes::Find("wreck(Clone)") ? " (blast)" : " (clock)";
  row.time = row.won ? Seconds(outcome.time) : "at " + Seconds(endedAt);
  row.standing = left + " left, lowest " + Clock(lowest / 60, lowest % 60) + " of " + Clock(start / 60, start % 60);
  row.money = ProgressStore::GetInt(kMoney);
  row.gold = ProgressStore::GetInt(kGold);
  row.payout = Payout(row.money, row.gold);
  if (TriggerEnaDis* checks = Scenes::FindComponent<TriggerEnaDis>())
    row.lossPays = CheckPointTrigger::kMoneyBonus * static_cast<int>(checks->triggers.size());
  return row;
}

RaceVerifier::Row RaceVerifier::DriveCircuit(int circuit, const std::string& driver) const {
  Row row;
  row.driver = driver;
  row.race = "circuit " + std::to_string(circuit);
  Options o = Headless(base_, Content::Get().Circuit(circuit)->index, driver);
  o.presetInts.emplace_back(kSpawnpoint, kCircuitStage);
  GameSession session(o);
  if (!session.Start(row.error)) return row;
  GameManager* gm = Scenes::FindComponent<GameManager>();
  PositionGameManager* position = Scenes::FindComponent<PositionGameManager>();
  if (!gm || !position) {
    row.error = "no rival controller or position display";
    return row;
  }
  std::vector<WaypointDriver*> rivals;
  for (SceneObject* o : Scenes::FindAllWithTag("Enemy"))
    if (auto* d = o->GetComponent<WaypointDriver>()) rivals.push_back(d);
  // The finish line lies FINISH_BEFORE metres before the end of the lap: measure the gap to it
  // along the road, for the rival nearest the line and for the player.
  RoadBuilder* road = rivals.empty() ? nullptr : rivals.front()->route.get();
  float gap = 0, gapSeconds = 0;
  const long long maxFrames = static_cast<long long>(kMaxRaceSeconds * 60);
  bool over = false;
  float playerAlong = 0;
  for (long long f = 0; f < maxFrames && !gm->outcome().settled(); ++f) {
    if (!session.Step()) break;
    SceneObject* car = Scenes::Find(kPlayerCarName);
    if (road && car && !over) {
      float along = road->DistanceAlong(car->transform().position(), playerAlong, 80);
      if (along > playerAlong - 100) playerAlong = along;
    }
    if (!over && gm->outcome().over() && road) {
      over = true;
      float best = std::numeric_limits<float>::max();
      WaypointDriver* nearest = nullptr;
      for (WaypointDriver* r : rivals) {
        float d = std::fabs(playerAlong - r->progress());
        if (d < best) {
          best = d;
          nearest = r;
        }
      }
      gap = best;
      // In seconds at the pace of whoever is still to finish.
      VehicleController* chaser = nullptr;
      if (gm->outcome().lost()) chaser = car ? car->GetComponent<VehicleController>() : nullptr;
      else if (nearest) chaser = nearest->object().GetComponent<VehicleController>();
      float speed = chaser ? chaser->CurrentSpeed() / 3.6f : 0;
      gapSeconds = speed > 1 ? gap / speed : 0;
    }
  }
  if (session.runtime().failed()) row.error = session.runtime().fatalError();
  row.won = gm->outcome().won();
  row.result = row.won ? "won" : gm->outcome().lost() ? "lost" : "unfinished";
  row.time = row.won ? Seconds(gm->outcome().time) : "-";
  const std::string place = position->Position ? position->Position->text : "?";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s, %.0f m (%.1f s) %s", place.c_str(), gap, gapSeconds,
                row.won ? "ahead" : "behind");
  row.standing = buf;
  row.money = ProgressStore::GetInt(kMoney);
  row.gold = ProgressStore::GetInt(kGold);
  row.payout = Payout(row.money, row.gold);
  return row;
}

namespace {
// A driver trying to win without racing wins nothing and is paid no more than a loss pays.
std::string AdversaryVerdict(const RaceVerifier::Row& r, bool& failed) {
  failed = false;
  if (!r.error.empty()) return (failed = true, "ERROR");
  const bool overpaid = r.gold > 0 || r.money > r.lossPays;
  if (r.won) return (failed = true, "WON");
  if (overpaid) return (failed = true, "PAID MORE THAN A LOSS");
  return "ok";
}
}  // namespace

int RaceVerifier::Run() {
  std::printf("race\tdriver\tresult\ttime\tclock left or position\tpayout\tverdict\n");
  int races = 0, botWins = 0, humanRaces = 0, humanWins = 0;
  int cheats = 0, cheatFailures = 0;
  auto report = [&](const Row& r) {
    const bool adversary = r.driver != "bot" && r.driver != "human";
    const bool won = r.error.empty() && r.won;
    bool failed = false;
    std::string verdict = adversary ? AdversaryVerdict(r, failed) : r.driver == "bot" && !won ? "NOT WON" : "ok";
    if (!r.error.empty()) std::printf("%s\t%s\terror: %s\n", r.race.c_str(), r.driver.c_str(), r.error.c_str());
    else
      std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%s\n", r.race.c_str(), r.driver.c_str(), r.result.c_str(),
                  r.time.c_str(), r.standing.c_str(), r.payout.c_str(), verdict.c_str());
    std::fflush(stdout);
    if (adversary) {
      ++cheats;
      cheatFailures += failed;
    } else if (r.driver == "bot") {
      ++races;
      botWins += won;
    } else {
      ++humanRaces;
      humanWins += won;
    }
  };
  // --scene N narrows the run to that scene's races.
  auto wanted = [&](int scene) { return base_.scene.empty() || base_.scene == std::to_string(scene); };
  const ContentManifest content = Content::Get();  // a copy: each race's session reads the file again
  std::vector<std::string> drivers{"bot", "human"};
  for (const std::string& cheat : AdversaryDriver::Names()) drivers.push_back(cheat);
  for (const std::string& driver : drivers) {
    const bool adversary = driver != "bot" && driver != "human";
    for (const ContentEnvironment& e : content.environments) {
      if (!wanted(e.index)) continue;
      // The levels of one place share a course and differ only in clock and prize: the first is
      // enough to cheat on.
      bool first = true;
      for (int level = 1; level <= content.levels; ++level) {
        if (CheckpointLevel::EnvironmentOf(level) != e.number) continue;
        if (!adversary || first) report(DriveCourse(e.number, 2, level, driver));
        first = false;
      }
      for (int layout = 0; layout < e.freeLayouts; ++layout) report(DriveCourse(e.number, 1, layout, driver));
    }
    for (const ContentCircuit& c : content.circuits)
      if (wanted(c.index)) report(DriveCircuit(c.number, driver));
  }
  std::printf("player model: won %d of %d races\n", humanWins, humanRaces);
  std::printf("drivers trying to win without racing: %d races, %d won or overpaid\n", cheats, cheatFailures);
  std::printf("the bot won %d of %d races\n", botWins, races);
  return botWins == races && cheatFailures == 0 ? 0 : 1;
}

}  // namespace sr
