/*
 * Turns by speed times the frame time: at speed 90 and 60 frames a second, 1.5 degrees a frame.
 */
#include "cameras/CubeMapRotation.h"

#include "platform/ComponentRegistry.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace sr {

void CubeMapRotation::Update() { transform().Rotate({0, 0, speed * Time::deltaTime()}); }

SR_REGISTER_COMPONENT(CubeMapRotation) { r.Field("speed", &CubeMapRotation::speed); }

}  // namespace sr
