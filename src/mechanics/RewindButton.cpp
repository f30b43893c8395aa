#include "mechanics/RewindButton.h"

#include <string>

#include "platform/ComponentRegistry.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/Scenes.h"
#include "progress/StoreKeys.h"
#include "shared/DeveloperSetting.h"

namespace sr {

namespace {
constexpr const char* kPlayerCar = "car1(Clone)";
constexpr int kRaceStartRewinds = 2;

}  // namespace

void RewindButton::Awake() {
  Button* button = object().GetComponent<Button>();
  if (!button) {
    Log::Write("rewind control without a button on its object");
    return;
  }
  // The listeners hold a Ref instead of a bare this, so an event that arrives after this component
  // is gone finds null and does nothing.
  Ref<RewindButton> self(this);
  button->onPointerDown.AddListener([self] { if (RewindButton* b = self.get()) b->OnPointerDown(); });
  button->onPointerUp.AddListener([self] { if (RewindButton* b = self.get()) b->OnPointerUp(); });
}

void RewindButton::Start() {
  FindTimeBody();
  int stored = ProgressStore::GetInt(kRewind);
  if (stored == 0 || stored == 1) ProgressStore::SetInt(kRewind, kRaceStartRewinds);
  RewindChance = ProgressStore::GetInt(kRewind);
  // E sits next to the driving keys, so wiping the store on it is for developers who ask for it.
  devReset_ = DeveloperSetting("STAGERUSH_DEV_RESET");
  if (devReset_) Log::Write("developer reset armed: holding E wipes the store");
}

void RewindButton::Update() {
  if (!timebody) FindTimeBody();
  if (RewindText) {
    std::string shown = std::to_string(RewindChance);
    // The text is set only when the number has changed, not on every frame.
    if (RewindText->text != shown) RewindText->SetText(std::move(shown));
  }
  DeveloperReset();
}

void RewindButton::OnPointerDown() {
  TimeBody* body = timebody.get();
  // A press without a car or a rewind left costs nothing.
  if (!body || RewindChance < 1) return;
  body->StartRewind();
  --RewindChance;
  // Stored at the press, so the rewind is spent however short the hold is.
  ProgressStore::SetInt(kRewind, RewindChance);
}

void RewindButton::OnPointerUp() {
  if (TimeBody* body = timebody.get()) body->StopRewind();
}

void RewindButton::FindTimeBody() {
  if (SceneObject* car = Scenes::Find(kPlayerCar))
    if (TimeBody* body = car->GetComponent<TimeBody>()) timebody = body;
}

void RewindButton::DeveloperReset() {
  // Holding the key wipes the store again on every frame, but RewindChance keeps its loaded value.
  if (devReset_ && Input::GetKey(Key::E)) ProgressStore::DeleteAll();
}

SR_REGISTER_COMPONENT(RewindButton) {
  r.Field("timebody", &RewindButton::timebody);
  r.Field("RewindText", &RewindButton::RewindText);
  r.Field("RewindChance", &RewindButton::RewindChance);
}

}  // namespace sr
