#pragma once
// One rewind snapshot: where the car was and how it faced, nothing about its motion.
#include "platform/Math.h"

namespace sr {

struct PointInTime {
  PointInTime(Vec3 p, Quat r) : position(p), rotation(r) {}
  Vec3 position;
  Quat rotation;
};

}  // namespace sr
