#pragma once
// The "best 0:41.3" line on a stage button: a chapter stage card of the map, a checkpoint level,
// a free-ride layout or a circuit; blank until that race is won. With a medal disc, also the
// best medal won there (hidden before the first). Read when the button first shows, as the
// stage gates are.
#include <string>

#include "platform/Component.h"
#include "platform/UI.h"

namespace sr {

class StageBestTime : public Component {
 public:
  int stage = 0;        // a chapter stage, when none of the others is set
  int environment = 0;  // with level or layout: a checkpoint race of that environment
  int level = 0;
  int layout = 0;
  int circuit = 0;
  Ref<TextLabel> label;
  Ref<Image> medal;  // a disc in the medal's colour

  void Start() override;
  std::string Key() const;
  std::string MedalKey() const;  // "" for a free-ride layout, which earns none
};

}  // namespace sr
