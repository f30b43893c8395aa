#pragma once
// The rival race's stopwatch: counts up in minutes, seconds and tenths ("1:03.6") and, on request, keeps
// its reading in the store for the result panel.
#include <string>

#include "platform/Component.h"
#include "platform/UI.h"

namespace sr {

class WatchTimer : public Component {
 public:
  // The most recently created stopwatch.
  static inline Ref<WatchTimer> time;

  Ref<TextLabel> Minutetext;
  Ref<TextLabel> SecondText;  // on the display, but the reading goes to Minutetext whole
  Ref<Component> gamemanager;  // the race controller; empty: the one on "GameManager"
  float millisecond = 0;
  int second = 0;
  int minute = 0;
  std::string timers;

  void Awake() override;
  void Start() override;
  void Update();

  void Timesave();
  // The reading as the display shows it, in seconds: "1:03.6" is 63.6.
  float Seconds() const;

 private:
  void Tick(float dt);
};

}  // namespace sr
