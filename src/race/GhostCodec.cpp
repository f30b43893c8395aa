/*
 * Packs a run of poses into bytes and rebuilds it. Encode writes a four-byte mark, a varint pose
 * count and then, for each pose, seven varints that hold how much each channel's step changed
 * since the pose before. Decode undoes this with the same running sums, so both sides must start
 * prev and prevDelta at zero and walk the channels in the same order. A failed Decode leaves poses
 * empty and sets why.
 */
#include "race/GhostCodec.h"

#include <array>
#include <cmath>
#include <limits>

namespace sr {

namespace {

constexpr uint8_t kMagic[4] = {'G', 'H', 'S', '1'};
constexpr float kPositionStep = 0.001f;  // metres
constexpr float kRotationStep = 1.f / 16384;
constexpr uint32_t kMaxPoses = 50 * 60 * 30;  // half an hour of steps
constexpr int kChannels = 7;

// Folds the sign into the lowest bit, so small changes either way stay short as varints: 0, -1, 1,
// -2 become 0, 1, 2, 3.
uint64_t ZigZag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t UnZigZag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

void PutVarint(std::vector<uint8_t>& out, uint64_t v) {
  while (v >= 0x80) {
    // The cast keeps the low seven bits with the continue bit set: 300 goes out as 0xAC, 0x02.
    out.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<uint8_t>(v));
}

// Fails when the input ends inside a number or a tenth byte still asks for more. Even then, at has
// moved past the bytes read.
bool GetVarint(const std::vector<uint8_t>& in, size_t& at, uint64_t& v) {
  v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (at >= in.size()) return false;
    uint8_t b = in[at++];
    v |= static_cast<uint64_t>(b & 0x7f) << shift;
    if (!(b & 0x80)) return true;
  }
  return false;
}

// Rounds to whole steps: 1.2346 m becomes 1235. The clamp keeps the cast in range and leaves room
// for Encode's differences, which reach at most 4e15.
int64_t Quantise(float v, float step) {
  if (!std::isfinite(v)) return 0;
  double q = std::round(static_cast<double>(v) / step);
  constexpr double kLimit = 1e15;
  return static_cast<int64_t>(q > kLimit ? kLimit : (q < -kLimit ? -kLimit : q));
}

std::array<int64_t, kChannels> Channels(const GhostPose& p) {
  Quat q = p.rotation;
  // q and -q are the same turn: keep w >= 0 so neighbouring steps stay close.
  if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
  return {Quantise(p.position.x, kPositionStep), Quantise(p.position.y, kPositionStep),
          Quantise(p.position.z, kPositionStep), Quantise(q.x, kRotationStep),
          Quantise(q.y, kRotationStep),          Quantise(q.z, kRotationStep),
          Quantise(q.w, kRotationStep)};
}

GhostPose FromChannels(const std::array<int64_t, kChannels>& c) {
  GhostPose p;
  p.position = {c[0] * kPositionStep, c[1] * kPositionStep, c[2] * kPositionStep};
  Quat q{c[3] * kRotationStep, c[4] * kRotationStep, c[5] * kRotationStep, c[6] * kRotationStep};
  // Rounding each component leaves the length slightly off 1, so it is scaled back; a near-zero
  // length can't be divided by and gives the identity.
  float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  p.rotation = n > 1e-6f ? Quat{q.x / n, q.y / n, q.z / n, q.w / n} : Quat::Identity();
  return p;
}

}  // namespace

std::vector<uint8_t> GhostCodec::Encode(const std::vector<GhostPose>& poses) {
  std::vector<uint8_t> out(kMagic, kMagic + 4);
  size_t n = poses.size() > kMaxPoses ? kMaxPoses : poses.size();
  PutVarint(out, n);
  std::array<int64_t, kChannels> prev{}, prevDelta{};
  for (size_t i = 0; i < n; ++i) {
    auto c = Channels(poses[i]);
    for (int k = 0; k < kChannels; ++k) {
      // Steady motion costs one byte a channel: values 100, 110, 120 have deltas 100, 10, 10 and
      // store the changes 100, -90, 0.
      int64_t delta = c[k] - prev[k];
      PutVarint(out, ZigZag(delta - prevDelta[k]));
      prevDelta[k] = delta;
      prev[k] = c[k];
    }
  }
  return out;
}

bool GhostCodec::Decode(const std::vector<uint8_t>& bytes, std::vector<GhostPose>& poses, std::string& why) {
  poses.clear();
  if (bytes.size() < 5 || !std::equal(kMagic, kMagic + 4, bytes.begin())) {
    why = "not a ghost recording";
    return false;
  }
  size_t at = 4;
  uint64_t n = 0;
  // Capping n here also keeps the product below from overflowing and bounds the reserve.
  if (!GetVarint(bytes, at, n) || n > kMaxPoses) {
    why = "bad pose count";
    return false;
  }
  // Every pose takes at least one byte a channel: a count the bytes can't hold is damage.
  if (n * kChannels > bytes.size() - at) {
    why = "recording cut short";
    return false;
  }
  poses.reserve(n);
  std::array<int64_t, kChannels> prev{}, prevDelta{};
  for (uint64_t i = 0; i < n; ++i) {
    std::array<int64_t, kChannels> c{};
    for (int k = 0; k < kChannels; ++k) {
      uint64_t raw = 0;
      if (!GetVarint(bytes, at, raw)) {
        why = "recording cut short";
        poses.clear();
        return false;
      }
      // Wrapping arithmetic: damaged bytes give a wrong pose, never undefined behaviour.
      uint64_t delta = static_cast<uint64_t>(prevDelta[k]) + static_cast<uint64_t>(UnZigZag(raw));
      c[k] = static_cast<int64_t>(static_cast<uint64_t>(prev[k]) + delta);
      prevDelta[k] = static_cast<int64_t>(delta);
      prev[k] = c[k];
    }
    GhostPose p = FromChannels(c);
    if (!std::isfinite(p.position.x) || !std::isfinite(p.position.y) || !std::isfinite(p.position.z) ||
        std::fabs(p.position.x) > 1e6f || std::fabs(p.position.y) > 1e6f || std::fabs(p.position.z) > 1e6f) {
      why = "pose out of the world";
      poses.clear();
      return false;
    }
    poses.push_back(p);
  }
  if (at != bytes.size()) {
    why = "trailing bytes after the recording";
    poses.clear();
    return false;
  }
  return true;
}

}  // namespace sr
