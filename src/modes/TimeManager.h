#pragma once
// Sets the checkpoint race clock when the scene starts: the career mode takes the chosen
// stage's entry of the per-stage arrays, every other mode one starting time, or the chosen free
// layout's own clock where the scene gives one (a short layout then gets no long layout's time).
#include <vector>

#include "platform/Component.h"

namespace sr {

class TimeOUt;

class TimeManager : public Component {
 public:
  Ref<TimeOUt> timeout;
  int selectenvironment = 0;
  std::vector<int> min;  // index: stage number - 1
  std::vector<int> sec;
  int startingcheckmin = 0;
  int startingchecksec = 0;
  std::vector<int> freeLayoutClocks;  // s, by free layout index; empty: the starting time above

  void Start() override;
  void TimeCount(int tim);
};

}  // namespace sr
