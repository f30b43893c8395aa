/*
 * Spawns, moves and retires the particles of one emitter, with the behaviour picked by its preset
 * name. Play resets the clock and emits the burst; Update then passes the frame time to Simulate,
 * which ages and moves particles, drops expired ones and emits the continuous share through Emit.
 * Burst and rate are both scaled by the quality level's density and rateScale. Stop only ends
 * emission and lets live particles run out, while Clear removes them at once.
 */
#include "platform/Particles.h"

#include <cmath>

#include "engine/render/QualityProfile.h"
#include "platform/ComponentRegistry.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace sr {
namespace {

// A limit per emitter; Emit stops early when it is reached, without an error.
constexpr size_t kMaxParticles = 800;

enum class Kind { Boost, SpeedLines, Explosion, Finish, Unknown };

// Exact, case-sensitive match. An unrecognised name maps to Unknown, which has no rate or burst
// and emits nothing.
Kind KindOf(const std::string& preset) {
  if (preset == "boost") return Kind::Boost;
  if (preset == "speedlines") return Kind::SpeedLines;
  if (preset == "explosion") return Kind::Explosion;
  if (preset == "finish") return Kind::Finish;
  return Kind::Unknown;
}

// Continuous emission per second, the burst on Play, and how long a one-shot keeps emitting.
struct Emission {
  float rate;
  int burst;
  float duration;  // <= 0: until stopped
};

// Explosion is all burst: its 0.01 s duration merely switches emitting off in the first longer
// step. Finish adds 70 per second for 1.6 s to its burst of 120.
Emission EmissionOf(Kind k) {
  switch (k) {
    case Kind::Boost: return {90, 0, 0};
    case Kind::SpeedLines: return {70, 0, 0};
    case Kind::Explosion: return {0, 70, 0.01f};
    case Kind::Finish: return {70, 120, 1.6f};
    default: return {0, 0, 0};
  }
}

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

// Speed lines are spawned around zero and not around the emitter's position, so their coordinates
// only make sense relative to it.
bool ParticleEmitter::simulatesInLocalSpace() const { return KindOf(preset) == Kind::SpeedLines; }

// A 32-bit xorshift step. The top 24 bits divided by 2^24 fit a float exactly, so the result is at
// least 0 and stays below 1.
float ParticleEmitter::NextRandom() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return (rng_ >> 8) * (1.f / 16777216.f);
}

void ParticleEmitter::OnEnable() {
  // Mixing in the object's index gives emitters different sequences, and the same index repeats
  // its own. Xorshift can't leave a state of 0, hence the fallback to 1.
  rng_ = 0x9e3779b9u ^ (object().handle().index * 2654435761u);
  if (rng_ == 0) rng_ = 1;
  if (playOnAwake) Play();
}

void ParticleEmitter::OnDisable() {
  Clear();
  emitting = false;
}

// Particles still alive from an earlier run are kept; only the clock and the carried fraction
// restart.
void ParticleEmitter::Play() {
  emitting = true;
  playTime_ = 0;
  emitCarry_ = 0;
  Emission e = EmissionOf(KindOf(preset));
  float share = QualityProfileFor(Quality::level()).particleDensity * rateScale;
  // A burst of 70 at a share of 0.5 emits 35.
  Emit(static_cast<int>(std::lround(e.burst * share)));
}

void ParticleEmitter::Stop() { emitting = false; }

void ParticleEmitter::Clear() {
  particles_.clear();
  emitCarry_ = 0;
}

void ParticleEmitter::Update() { Simulate(Time::deltaTime()); }

void ParticleEmitter::Simulate(float dt) {
  // A paused frame changes nothing, not even the emission clock.
  if (dt <= 0) return;
  Kind k = KindOf(preset);
  for (Particle& p : particles_) {
    p.age += dt;
    switch (k) {
      case Kind::Explosion:
        // Exponential drag depends on elapsed time alone: two steps of dt/2 slow a particle as
        // much as one of dt.
        p.velocity = p.velocity * std::exp(-2.2f * dt);
        if (!p.additive) p.velocity.y += 1.2f * dt;  // fire and smoke rise
        break;
      case Kind::Finish:
        p.velocity.y -= 7.5f * dt;
        p.velocity = p.velocity * std::exp(-1.1f * dt);  // paper flutters down slowly
        break;
      default:
        break;
    }
    p.position += p.velocity * dt;
  }
  // Expired particles go before new ones are emitted, which makes room under the cap. This also
  // runs while emission is off, so the rest fade out normally.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (!emitting) return;
  Emission e = EmissionOf(k);
  playTime_ += dt;
  if (e.duration > 0 && playTime_ > e.duration) {
    emitting = false;
    return;
  }
  emitCarry_ += e.rate * QualityProfileFor(Quality::level()).particleDensity * rateScale * dt;
  // Whole particles are emitted and the fraction carried over. 90 per second at 1/60 s is 1.5 a
  // step: 1 now, then 0.5 + 1.5 = 2. Without the carry, low rates would never emit.
  int n = static_cast<int>(emitCarry_);
  emitCarry_ -= n;
  Emit(n);
}

void ParticleEmitter::Emit(int count) {
  Kind k = KindOf(preset);
  Vec3 origin = transform().position(), fwd = transform().forward();
  auto range = [this](float a, float b) { return a + (b - a) * NextRandom(); };
  auto sphere = [&]() {
    Vec3 v{range(-1, 1), range(-1, 1), range(-1, 1)};
    // A point too close to the centre has no usable direction, so up is used.
    return Length(v) > 1e-4f ? Normalize(v) : Vec3{0, 1, 0};
  };
  for (int i = 0; i < count && particles_.size() < kMaxParticles; ++i) {
    Particle p;
    switch (k) {
      case Kind::Boost:
        p.position = origin + sphere() * 0.08f;
        p.velocity = fwd * -range(6, 9) + sphere() * 0.9f;
        p.life = range(0.22f, 0.38f);
        p.size0 = 0.42f;
        p.size1 = 0.06f;
        p.color0 = {1, 0.86f, 0.35f, 1};
        p.color1 = {1, 0.22f, 0.04f, 0};
        p.additive = true;
        break;
      case Kind::SpeedLines: {
        float a = range(0, 6.2831853f), r = range(2.5f, 6.5f);
        // A ring flattened to 0.7 of its height, 16 to 26 ahead. At 40 to 56 per second for 0.45 s
        // a line travels 18 to 25.2 towards and often past the origin.
        p.position = {std::cos(a) * r, std::sin(a) * r * 0.7f + 0.5f, range(16, 26)};
        p.velocity = {0, 0, -range(40, 56)};
        p.life = 0.45f;
        p.size0 = p.size1 = 0.05f;
        p.color0 = {1, 1, 1, 0.6f};
        p.color1 = {1, 1, 1, 0};
        p.stretch = 0.06f;
        break;
      }
      case Kind::Explosion:
        p.position = origin + sphere() * 0.4f;
        // Mostly blended fire, so overlapping puffs stay orange instead of adding up to white;
        // a few additive sparks give the flash.
        if (i % 6 == 0) {
          // The index within this call picks the type: of each six, number 0 is a spark, 1, 3 and
          // 4 are fire, 2 and 5 smoke. A full burst of 70 gives 12, 35 and 23.
          p.velocity = sphere() * range(10, 18);
          p.life = range(0.3f, 0.6f);
          p.size0 = 0.25f;
          p.size1 = 0.05f;
          p.color0 = {1, 0.9f, 0.5f, 1};
          p.color1 = {1, 0.4f, 0.1f, 0};
          p.additive = true;
          p.stretch = 0.04f;
        } else if (i % 3 != 2) {
          p.velocity = sphere() * range(3, 8) + Vec3{0, 2, 0};
          p.life = range(0.5f, 1.0f);
          p.size0 = 0.9f;
          p.size1 = 2.6f;
          p.color0 = {1, 0.72f, 0.22f, 0.95f};
          p.color1 = {0.55f, 0.12f, 0.03f, 0};
        } else {
          p.velocity = sphere() * range(1, 3) + Vec3{0, 2.5f, 0};
          p.life = range(1.3f, 2.1f);
          p.size0 = 1.4f;
          p.size1 = 4.0f;
          p.color0 = {0.22f, 0.21f, 0.2f, 0.75f};
          p.color1 = {0.45f, 0.44f, 0.43f, 0};
        }
        break;
      case Kind::Finish: {
        static const Color palette[] = {{1, 0.2f, 0.25f, 1}, {1, 0.85f, 0.1f, 1}, {0.2f, 0.7f, 1, 1},
                                        {0.3f, 0.95f, 0.4f, 1}, {1, 1, 1, 1}, {0.9f, 0.4f, 1, 1}};
        p.position = origin + Vec3{range(-3, 3), range(0, 0.5f), range(-3, 3)};
        p.velocity = {range(-4, 4), range(7, 13), range(-4, 4)};
        p.life = range(2.0f, 3.0f);
        p.size0 = p.size1 = 0.2f;
        // NextRandom stays below 1, so the product stays below 6 and the index within 0 to 5.
        p.color0 = palette[static_cast<int>(NextRandom() * 5.999f)];
        p.color1 = {p.color0.r, p.color0.g, p.color0.b, 0};
        break;
      }
      case Kind::Unknown:
        return;
    }
    // Scale and tint are baked in at spawn; changing them later affects new particles only.
    p.size0 *= sizeScale;
    p.size1 *= sizeScale;
    p.color0 = Mul(p.color0, tint);
    p.color1 = Mul(p.color1, tint);
    particles_.push_back(p);
  }
}

SR_REGISTER_COMPONENT(ParticleEmitter) {
  r.Field("preset", &ParticleEmitter::preset);
  r.Field("playOnAwake", &ParticleEmitter::playOnAwake);
  r.Field("emitting", &ParticleEmitter::emitting);
  r.Field("rateScale", &ParticleEmitter::rateScale);
  r.Field("sizeScale", &ParticleEmitter::sizeScale);
  r.Field("tint", &ParticleEmitter::tint);
  r.Method("Play", &ParticleEmitter::Play);
  r.Method("Stop", &ParticleEmitter::Stop);
}

}  // namespace sr
