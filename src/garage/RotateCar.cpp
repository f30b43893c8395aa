/*
 * Turns its object each frame in proportion to frame time, so a speed of 90 gives a quarter turn
 * per second at any frame rate.
 */
#include "garage/RotateCar.h"

#include "platform/ComponentRegistry.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace sr {

void RotateCar::Update() { transform().Rotate({0, static_cast<float>(speed) * Time::deltaTime(), 0}); }

SR_REGISTER_COMPONENT(RotateCar) { r.Field("speed", &RotateCar::speed); }

}  // namespace sr
