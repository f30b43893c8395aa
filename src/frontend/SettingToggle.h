#pragma once
// An on/off setting of our own on the control page (assists, larger text, ghosts): flips its
// store key between 1 and 0 and names the state on its button.
#include <string>

#include "platform/Component.h"
#include "platform/UI.h"

namespace sr {

class SettingToggle : public Component {
 public:
  std::string key;        // store key, 1 on, 0 or absent off
  std::string caption;    // "AUTO GAS"
  bool invert = false;    // the key stores "off" (e.g. "GhostsOff"): show ON when it is 0
  Ref<TextLabel> label;

  void Start() override;
  void Toggle();
  bool on() const;

 private:
  void Show();
};

}  // namespace sr
