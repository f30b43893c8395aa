#pragma once
// Lets a button open or close the panel this sits on (the converter's close button, the
// garage's gold button), where no game component owns that panel.
#include "platform/Component.h"

namespace sr {

class PanelVisibility : public Component {
 public:
  void Show();
  void Hide();
};

}  // namespace sr
