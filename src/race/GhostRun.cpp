#include "race/GhostRun.h"

#include <cmath>

#include "platform/ComponentRegistry.h"
#include "platform/GhostStore.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/RoadBuilder.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "progress/BestTime.h"
#include "progress/StoreKeys.h"
#include "shared/PlayerCar.h"
#include "shared/RaceController.h"

namespace sr {

namespace {
constexpr const char* kGhostsOff = "GhostsOff";
constexpr const char* kHazardTag = "carbust";
}

std::string GhostRun::BestText(float seconds) { return BestTime::Text(seconds); }

// Mixes the bytes of each value into a running hash by xor and multiply. Order counts, so the same
// roads found in another order give another hash. Hazard positions go in as well as the roads.
uint64_t GhostRun::LayoutHash() {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](float f) {
    // Millimetres: a generator's rounding noise never reads as a new stage.
    auto q = static_cast<int64_t>(std::llround(static_cast<double>(f) * 1000));
    for (int i = 0; i < 8; ++i) h = (h ^ static_cast<uint8_t>(q >> (8 * i))) * 1099511628211ull;
  };
  for (RoadBuilder* road : Scenes::FindComponents<RoadBuilder>()) {
    Vec3 at = road->transform().position();
    mix(at.x), mix(at.y), mix(at.z);
    for (Vec3 p : road->points) mix(p.x), mix(p.y), mix(p.z);
    for (float w : road->widths) mix(w);
    mix(road->width);
  }
  // A barrel moved into the old line would blow up a car that drove there.
  for (SceneObject* hazard : Scenes::FindAllWithTag(kHazardTag)) {
    Vec3 at = hazard->transform().position();
    mix(at.x), mix(at.y), mix(at.z);
  }
  return h;
}

void GhostRun::Start() {
  // Finish falls back on this start time when the controller gives none.
  startedAt_ = Time::time();
  ChooseKeys();
  if (TextLabel* l = bestLabel.get()) l->SetText(BestTime::Shown(bestKey_));
}

// Levels of the list share their environment's course but not its clock: each keeps its own.
void GhostRun::ChooseKeys() {
  const std::string env = std::to_string(environment);
  // The first match wins: a circuit goes before an environment, and the chapter stage is what
  // remains when neither is set. Free mode is read from the manager, so its Awake must have run by
  // now.
  if (circuit > 0) {
    bestKey_ = BestTime::CircuitKey(circuit);
    key_ = "circuit/" + std::to_string(circuit);
  } else if (environment > 0 && levels && levels->freeMode()) {
    // The manager counts layouts from 0 and the keys from 1. The word "layout" keeps the two kinds
    // apart: in environment 2, layout 3 is "course/2/layout3" and level 3 is "course/2/3".
    const int layout = levels->selectedLayout() + 1;
    bestKey_ = BestTime::CourseLayoutKey(environment, layout);
    key_ = "course/" + env + "/layout" + std::to_string(layout);
  } else if (environment > 0) {
    const int level = ProgressStore::GetInt(kGamelevel);
    bestKey_ = BestTime::CourseLevelKey(environment, level);
    key_ = "course/" + env + "/" + std::to_string(level);
  } else {
    const int stage = ProgressStore::GetInt(kSpawnpoint);
    bestKey_ = BestKey(stage);
    key_ = "chapter/" + std::to_string(stage);
  }
}

void GhostRun::LoadGhost() {
  // Hashed before the ghosts-off check, because Finish saves the new run under this hash even when
  // no ghost is shown.
  layout_ = LayoutHash();
  layoutKnown_ = true;
  if (ProgressStore::GetInt(kGhostsOff) == 1) return;
  std::vector<uint8_t> bytes;
  if (!GhostStore::Load(key_, layout_, bytes)) return;
  std::string why;
  if (!GhostCodec::Decode(bytes, ghost_, why)) {
    Log::Write("ghost '" + key_ + "' dropped: " + why);
    return;
  }
  if (!ghost_.empty() && ghostTemplate)
    ghostCar_ = Scenes::Instantiate(ghostTemplate, ghost_[0].position, ghost_[0].rotation);
}

// Both clocks tick here, so the ghost and the car it races stay on the same step.
void GhostRun::FixedUpdate() {
  if (done_) return;
  if (!car_) car_ = Scenes::Find(kPlayerCarName);
  SceneObject* car = car_.get();
  if (!car) return;
  if (!layoutKnown_) LoadGhost();
  // One pose is added for each rise of step_, so recording_[i] and ghost_[i] are the same number
  // of physics steps into their runs.
  recording_.push_back({car->transform().position(), car->transform().rotation()});
  if (SceneObject* g = ghostCar_.get()) {
    if (step_ < ghost_.size()) g->transform().SetPositionAndRotation(ghost_[step_].position, ghost_[step_].rotation);
    else if (g->activeSelf()) g->SetActive(false);  // the best run is over: it crossed the line
  }
  ++step_;
}

void GhostRun::Update() {
  RaceController* gm = RaceController::Of(gamemanager.get());
  if (done_ || !gm || !gm->outcome().over()) return;
  Finish(gm->outcome());
}

// The controller's own time, so the best line reads the run as the win panel does.
void GhostRun::Finish(const RaceOutcome& outcome) {
  done_ = true;
  if (!outcome.won() || recording_.empty()) return;
  const float t = outcome.time >= 0 ? outcome.time : Time::time() - startedAt_;
  const std::string& best = bestKey_;
  bool improved = !ProgressStore::HasFloat(best) || t < ProgressStore::GetFloat(best);
  if (improved) {
    ProgressStore::SetFloat(best, t);
    if (layoutKnown_) GhostStore::Save(key_, layout_, GhostCodec::Encode(recording_));
  }
  if (TextLabel* l = bestLabel.get())
    l->SetText(improved ? "new best! " + BestText(t) : BestTime::Shown(best));
}

SR_REGISTER_COMPONENT(GhostRun) {
  r.Field("gamemanager", &GhostRun::gamemanager);
  r.Field("bestLabel", &GhostRun::bestLabel);
  r.Field("ghostTemplate", &GhostRun::ghostTemplate);
  r.Field("environment", &GhostRun::environment);
  r.Field("levels", &GhostRun::levels);
  r.Field("circuit", &GhostRun::circuit);
}

}  // namespace sr
