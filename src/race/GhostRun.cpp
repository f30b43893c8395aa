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
}

std::string GhostRun::BestText(float seconds) { return BestTime::Text(seconds); }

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
  return h;
}

void GhostRun::Start() {
  startedAt_ = Time::time();
  stage_ = ProgressStore::GetInt(kSpawnpoint);
  key_ = "chapter/" + std::to_string(stage_);
  if (TextLabel* l = bestLabel.get()) {
    std::string best = BestKey(stage_);
    l->SetText(ProgressStore::HasFloat(best) ? "best " + BestText(ProgressStore::GetFloat(best)) : "");
  }
}

void GhostRun::LoadGhost() {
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
  recording_.push_back({car->transform().position(), car->transform().rotation()});
  if (SceneObject* g = ghostCar_.get()) {
    if (step_ < ghost_.size()) g->transform().SetPositionAndRotation(ghost_[step_].position, ghost_[step_].rotation);
    else if (g->activeSelf()) g->SetActive(false);  // the best run is over: it crossed the line
  }
  ++step_;
}

void GhostRun::Update() {
  RaceController* gm = RaceController::Of(gamemanager.get());
  if (done_ || !gm || !gm->raceOver()) return;
  SceneObject* fail = failpanel.get();
  Finish(!(fail && fail->activeSelf()));
}

void GhostRun::Finish(bool won) {
  done_ = true;
  if (!won || recording_.empty()) return;
  float t = Time::time() - startedAt_;
  std::string best = BestKey(stage_);
  bool improved = !ProgressStore::HasFloat(best) || t < ProgressStore::GetFloat(best);
  if (improved) {
    ProgressStore::SetFloat(best, t);
    if (layoutKnown_) GhostStore::Save(key_, layout_, GhostCodec::Encode(recording_));
  }
  if (TextLabel* l = bestLabel.get())
    l->SetText(improved ? "new best! " + BestText(t) : "best " + BestText(ProgressStore::GetFloat(best)));
}

SR_REGISTER_COMPONENT(GhostRun) {
  r.Field("gamemanager", &GhostRun::gamemanager);
  r.Field("failpanel", &GhostRun::failpanel);
  r.Field("bestLabel", &GhostRun::bestLabel);
  r.Field("ghostTemplate", &GhostRun::ghostTemplate);
}

}  // namespace sr
