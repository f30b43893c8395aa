/*
 * Shows and flips one stored setting: Toggle writes the key, then Show builds the label from what
 * the store now holds.
 */
#include "frontend/SettingToggle.h"

#include "platform/ComponentRegistry.h"
#include "platform/ProgressStore.h"

namespace sr {

// With invert a stored 1 reads as OFF and 0 as ON; without it, values other than 1 read as OFF.
bool SettingToggle::on() const { return (ProgressStore::GetInt(key) == 1) != invert; }

void SettingToggle::Start() { Show(); }

void SettingToggle::Toggle() {
  if (key.empty()) return;
  ProgressStore::SetInt(key, ProgressStore::GetInt(key) == 1 ? 0 : 1);
  Show();
}

void SettingToggle::Show() {
  if (TextLabel* l = label.get()) l->SetText(caption + (on() ? ": ON" : ": OFF"));
}

SR_REGISTER_COMPONENT(SettingToggle) {
  r.Field("key", &SettingToggle::key);
  r.Field("caption", &SettingToggle::caption);
  r.Field("invert", &SettingToggle::invert);
  r.Field("label", &SettingToggle::label);
  r.Method("Toggle", &SettingToggle::Toggle);
}

}  // namespace sr
