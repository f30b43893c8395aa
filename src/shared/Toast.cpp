#include "shared/Toast.h"

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "shared/SceneLinks.h"

namespace sr {

void Toast::Say(const std::string& line) {
  Log::Write("toast: " + line);
  if (Toast* t = instance.get()) t->Show(line);
}

void Toast::Awake() {
  instance = this;
  SetShown(panel, false);
}

void Toast::Show(std::string line) {
  if (TextLabel* l = label.get()) l->SetText(std::move(line));
  SetShown(panel, true);
  left_ = seconds;
}

void Toast::Update() {
  if (left_ <= 0) return;
  left_ -= Time::unscaledDeltaTime();
  if (left_ <= 0) SetShown(panel, false);
}

SR_REGISTER_COMPONENT(Toast) {
  r.Field("panel", &Toast::panel);
  r.Field("label", &Toast::label);
  r.Field("seconds", &Toast::seconds);
  r.Method("Show", &Toast::Show);
}

}  // namespace sr
