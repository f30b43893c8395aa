#pragma once
// Billboard particle effects by preset: "boost" (exhaust flames), "speedlines" (streaks
// rushing past the camera), "explosion" (one fireball and smoke), "finish" (confetti).
// Particles live in game time, so a paused race freezes them. Hiding the object clears them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace sr {

struct Particle {
  Vec3 position;  // world space, or the emitter's space for presets that follow it
  Vec3 velocity;
  float age = 0, life = 1;
  float size0 = 0.5f, size1 = 0.5f;
  Color color0, color1;
  bool additive = false;
  float stretch = 0;  // > 0: drawn as a streak along its velocity, this many seconds long
};

class ParticleEmitter : public Component {
 public:
  std::string preset = "boost";
  bool playOnAwake = true;
  bool emitting = false;
  float rateScale = 1;          // multiplies the preset's emission (and the quality's share)
  float sizeScale = 1;
  Color tint{1, 1, 1, 1};

  void Play();
  void Stop();  // no new particles; the live ones fade out
  void Clear();

  void OnEnable() override;
  void OnDisable() override;
  void Update();

  const std::vector<Particle>& particles() const { return particles_; }
  // Speed lines follow the camera they hang under; the others stay where they were emitted.
  bool simulatesInLocalSpace() const;
  // Advances by dt of game time; Update calls it with the frame's scaled time.
  void Simulate(float dt);

 private:
  void Emit(int count);
  float NextRandom();

  std::vector<Particle> particles_;
  float emitCarry_ = 0;
  float playTime_ = 0;
  uint32_t rng_ = 0x9e3779b9u;
};

}  // namespace sr
