/*
 * Recomputes the camera's place from the car's level heading and the time since the car was first
 * found, so it follows a moving car. Unscaled time keeps it turning when the game is slowed or
 * stopped.
 */
#include "cameras/IntroOrbit.h"

#include <cmath>

#include "platform/ComponentRegistry.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "shared/PlayerCar.h"

namespace sr {

void IntroOrbit::LateUpdate() {
  SceneObject* car = Scenes::Find(kPlayerCarName);
  if (!car) return;
  elapsed_ += Time::unscaledDeltaTime();
  Transform& t = car->transform();
  Vec3 back = t.forward() * -1.f;
  back.y = 0;
  back = Length(back) > 1e-3f ? Normalize(back) : Vec3{0, 0, -1};
  float a = (startAngle + degreesPerSecond * elapsed_) * 3.14159265f / 180;
  Vec3 side{back.z, 0, -back.x};
  // Angle 0 is straight behind; at the default 140 the cosine is -0.77, which puts the camera
  // about 6.9 units ahead.
  Vec3 offset = (back * std::cos(a) + side * std::sin(a)) * radius + Vec3{0, height, 0};
  transform().SetPosition(t.position() + offset);
  transform().LookAt(t.position() + Vec3{0, 0.8f, 0});
}

SR_REGISTER_COMPONENT(IntroOrbit) {
  r.Field("radius", &IntroOrbit::radius);
  r.Field("height", &IntroOrbit::height);
  r.Field("degreesPerSecond", &IntroOrbit::degreesPerSecond);
  r.Field("startAngle", &IntroOrbit::startAngle);
}

}  // namespace sr
