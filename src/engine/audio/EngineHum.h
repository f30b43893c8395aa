#pragma once
// Makes a car's looping "engine" AudioSource sing with its speed: the pitch climbs through a
// few gears up to the car's top speed and lifts a little on the throttle. Sits on the car next
// to its VehicleController and AudioSource; scene files add it to car templates.
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/VehicleController.h"

namespace sr {

class EngineHum : public Component {
 public:
  float idlePitch = 0.7f;
  float topPitch = 2.1f;
  int gears = 4;
  // The speed the note tops out at: the car's own top speed, not the cap a boost lifts (the note
  // should climb in a boost, not fall).
  float topSpeed = 210;
  float idleVolume = 0.5f;  // share of the source's volume off the throttle; full on it

  void Start() override;
  void Update();
  // The pitch for a speed as a share of top speed (0..1) and a throttle (0..1).
  float PitchFor(float speedShare, float throttle) const;

 private:
  Ref<VehicleController> car_;
  Ref<AudioSource> sound_;
  float pitch_ = 0.7f;
  float volume_ = 1, baseVolume_ = 1;
};

}  // namespace sr
