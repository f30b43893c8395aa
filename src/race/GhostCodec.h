#pragma once
// A recorded run as compact bytes: the car's pose at every physics step, quantised (1 mm, and
// rotations to 1/16384 of a unit quaternion component) and stored as second differences in
// zig-zag varints, so a steady drive costs a few bytes a step. Decoding rejects anything it
// did not write rather than replay a car through walls.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace sr {

struct GhostPose {
  Vec3 position;
  Quat rotation;
};

class GhostCodec {
 public:
  static std::vector<uint8_t> Encode(const std::vector<GhostPose>& poses);
  // False, with the reason, for bytes that are not a whole recording of ours.
  static bool Decode(const std::vector<uint8_t>& bytes, std::vector<GhostPose>& poses, std::string& why);
};

}  // namespace sr
