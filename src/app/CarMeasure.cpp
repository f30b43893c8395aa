#include "app/CarMeasure.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/EngineAccess.h"
#include "engine/runtime/Runtime.h"
#include "engine/scenefile/SceneFile.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Template.h"
#include "platform/VehicleController.h"

namespace sr {

namespace {

constexpr double kStep = 0.02;  // one physics step a frame

struct TestGround {
  PhysicsWorld physics;  // outlives the runtime: the scene's colliders leave it when freed
  Runtime rt;
  TestGround() {
    rt.AddSubsystem(&physics);
    rt.OpenEmptyScene("car test ground");
    auto ground = std::make_unique<SceneObject>("Ground");
    ground->transform().SetLocalPosition({0, -0.5f, 0});
    EngineAccess::SetActiveFlagOnly(*ground, false);
    SceneObject* g = rt.activeScene()->AddRoot(std::move(ground));
    g->AddComponent<BoxCollider>()->size = {40000, 1, 40000};
    g->SetActive(true);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(kStep);
  }
};

// Full throttle until the speed is reached; the seconds it took, or -1 if it never is.
float RunUpTo(TestGround& g, VehicleController& car, float kmh, float maxSeconds) {
  int steps = 0;
  for (; car.CurrentSpeed() < kmh; ++steps) {
    if (steps * kStep > maxSeconds) return -1;
    car.SetInput(0, 1, 0);
    g.Steps(1);
  }
  return static_cast<float>(steps * kStep);
}

}  // namespace

bool CarMeasure::Measure(const std::string& name, CarFigures& out, std::string& error) const {
  LoadError err;
  auto desc = LoadTemplate(name, scenesDir_, err);
  if (!desc) {
    error = err.ToString();
    return false;
  }
  TestGround g;
  // Tagged as a rival: the keyboard driver stays off and the pedals are the measurer's.
  auto drive = [&](Vec3 at) -> VehicleController* {
    SceneObject* o = Scenes::Instantiate(Template(name, desc), at, {});
    o->SetTag("Enemy");
    return o->GetComponent<VehicleController>();
  };
  VehicleController* car = drive({0, 0.7f, -19000});
  if (!car) {
    error = name + " has no VehicleController";
    return false;
  }
  g.Steps(25);  // settled on its springs
  out.zeroTo100 = RunUpTo(g, *car, 100, 30);
  if (out.zeroTo100 < 0) {
    error = name + " never reaches 100 km/h";
    return false;
  }
  // Top speed: until a further second adds under 0.1 km/h.
  float last = car->CurrentSpeed();
  for (int s = 0; s < 180; ++s) {
    for (int i = 0; i < 50; ++i) {
      car->SetInput(0, 1, 0);
      g.Steps(1);
    }
    float now = car->CurrentSpeed();
    if (now - last < 0.1f) break;
    last = now;
  }
  out.topKmh = car->CurrentSpeed();
  Scenes::Destroy(&car->object());
  g.Steps(1);

  // Braking: from 100 km/h, full brake, straight ahead.
  car = drive({40, 0.7f, -19000});
  g.Steps(25);
  RunUpTo(g, *car, 100, 30);
  Vec3 from = car->transform().position();
  for (int i = 0; i < 1000 && car->CurrentSpeed() > 0.5f; ++i) {
    car->SetInput(0, 0, 1);
    g.Steps(1);
  }
  out.brake100 = Length(car->transform().position() - from);
  Scenes::Destroy(&car->object());
  g.Steps(1);

  // Grip: at full lock, the speed held at 100 km/h; the sideways g of the circle it keeps,
  // averaged over the last second once the turn has settled.
  car = drive({-40, 0.7f, 0});
  g.Steps(25);
  RunUpTo(g, *car, 100, 30);
  float sum = 0;
  const int settle = 150, measured = 50;
  for (int i = 0; i < settle + measured; ++i) {
    float kmh = car->CurrentSpeed();
    car->SetInput(1, kmh < 100 ? std::min(1.f, (100 - kmh) * 0.3f) : 0, 0);
    g.Steps(1);
    if (i >= settle)
      sum += Length(car->body()->velocity()) * std::fabs(car->body()->angularVelocity().y) / 9.81f;
  }
  out.lateralG = sum / measured;
  return true;
}

int CarMeasure::Run(std::ostream& out, std::ostream& err) {
  int measured = 0;
  out << "[\n";
  for (int n = 1;; ++n) {
    std::string name = "car" + std::to_string(n), error;
    LoadError probe;
    if (!LoadTemplate(name, scenesDir_, probe)) break;
    CarFigures f;
    if (!Measure(name, f, error)) {
      err << "stagerush: --measure-cars: " << error << "\n";
      return 1;
    }
    char line[200];
    std::snprintf(line, sizeof line,
                  "%s {\"car\": %d, \"topKmh\": %.1f, \"zeroTo100\": %.2f, \"brake100\": %.1f, \"lateralG\": %.2f}",
                  measured ? ",\n" : "", n, f.topKmh, f.zeroTo100, f.brake100, f.lateralG);
    out << line;
    ++measured;
  }
  out << "\n]\n";
  if (measured == 0) {
    err << "stagerush: --measure-cars: no car templates (car1, ...) under " << scenesDir_ << "/templates\n";
    return 1;
  }
  return 0;
}

}  // namespace sr
