// Physics costs: one step with five raycast cars on a 5 km road mesh, and a headless 60 s race
// of five waypoint-driven cars (runtime, drivers and physics, no rendering).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/EngineAccess.h"
#include "engine/runtime/Runtime.h"
#include "platform/Mesh.h"
#include "platform/RoadBuilder.h"
#include "platform/SceneObject.h"
#include "platform/VehicleController.h"
#include "platform/WaypointDriver.h"

namespace sr {
namespace {

// A wavy, hilly loop of about km kilometres, with the same bends a kilometre at any length:
// the wobble is as deep in metres (70) however long the loop.
std::vector<Vec3> Loop(float km = 5) {
  std::vector<Vec3> pts;
  const int n = std::max(8, static_cast<int>(48 * km / 5));
  const float k = km / 5;
  for (int i = 0; i < n; ++i) {
    float a = 6.2831853f * i / n;
    float wobble = 1 + 0.07f / k * std::sin(5 * k * a);
    pts.push_back({1000 * k * wobble * std::sin(a), 8 * std::sin(3 * k * a), 600 * k * wobble * std::cos(a)});
  }
  return pts;
}

struct Race {
  PhysicsWorld physics;
  Runtime rt;
  RoadBuilder* road = nullptr;
  std::vector<WaypointDriver*> drivers;

  explicit Race(int cars = 5) {
    rt.AddSubsystem(&physics);
    rt.OpenEmptyScene("bench");
    SceneObject* r = Root("Road");
    road = r->AddComponent<RoadBuilder>();
    road->points = Loop();
    road->closed = true;
    road->width = 14;
    r->SetActive(true);
    for (int i = 0; i < cars; ++i) AddCar(i);
  }

  SceneObject* Root(const std::string& name) {
    auto o = std::make_unique<SceneObject>(name);
    EngineAccess::SetActiveFlagOnly(*o, false);
    return rt.activeScene()->AddRoot(std::move(o));
  }

  // Staggered on the grid, two lanes, each with its own pace so they meet and overtake.
  void AddCar(int i) {
    RoadSample s = road->SampleAt(20 + i * 12.f);
    float lane = i % 2 ? 3.f : -3.f;
    SceneObject* car = Root("Car" + std::to_string(i));
    car->transform().SetPositionAndRotation(s.position + s.right * lane + s.up * 0.7f,
                                            Quat::LookRotation(s.forward, s.up));
    car->SetTag("Enemy");
    auto* rb = car->AddComponent<Rigidbody>();
    rb->mass = 1200;
    rb->centerOfMass = {0, -0.3f, 0};
    car->AddComponent<BoxCollider>()->size = {1.8f, 0.6f, 4.2f};
    car->AddComponent<VehicleController>()->drive = "all";
    auto* d = car->AddComponent<WaypointDriver>();
    d->route = road;
    d->lane = lane;
    d->paceKmh = 140 + 10.f * i;
    drivers.push_back(d);
    car->SetActive(true);
  }
};

void BM_PhysicsStepOnFiveKmRoad(benchmark::State& state) {
  Race race(static_cast<int>(state.range(0)));
  for (int i = 0; i < 150; ++i) race.rt.Frame(0.02);  // released and up to speed
  std::vector<double> samples;
  samples.reserve(1 << 16);
  for (auto _ : state) {
    for (WaypointDriver* d : race.drivers) d->FixedUpdate();
    auto t0 = std::chrono::steady_clock::now();
    race.physics.PhysicsStep(0.02f);
    race.physics.DeliverContacts();
    auto t1 = std::chrono::steady_clock::now();
    double s = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(s);
    samples.push_back(s);
  }
  std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
  state.counters["median_us"] = samples[samples.size() / 2] * 1e6;
  state.counters["road_m"] = race.road->length();
  state.counters["us_per_car"] = samples[samples.size() / 2] * 1e6 / state.range(0);
}
BENCHMARK(BM_PhysicsStepOnFiveKmRoad)->ArgName("cars")->Arg(5)->Arg(20)->Arg(50)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Building a road (mesh, collider, kerbs, barriers) at 1 to 50 km: the cost a kilometre should
// stay flat.
void BM_RoadBuildPerKm(benchmark::State& state) {
  const float km = static_cast<float>(state.range(0));
  double spent = 0, built = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto race = std::make_unique<Race>(0);
    SceneObject* r = race->Root("Long road");
    auto* road = r->AddComponent<RoadBuilder>();
    road->points = Loop(km);
    road->closed = true;
    road->width = 14;
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    r->SetActive(true);
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.PauseTiming();
    built += road->length() / 1e3;
    race.reset();
    state.ResumeTiming();
  }
  state.counters["road_km"] = built / state.iterations();
  state.counters["ms_per_km"] = spent * 1e3 / built;
}
BENCHMARK(BM_RoadBuildPerKm)->ArgName("km")->Arg(1)->Arg(5)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_HeadlessRaceSixtySeconds(benchmark::State& state) {
  double simulated = 0, spent = 0;
  int recoveries = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto race = std::make_unique<Race>();
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 3000; ++i) race->rt.Frame(0.02);
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    simulated += 60;
    state.PauseTiming();
    for (WaypointDriver* d : race->drivers) recoveries += d->recoveries();
    race.reset();
    state.ResumeTiming();
  }
  state.counters["realtime_factor"] = simulated / spent;
  state.counters["recoveries"] = recoveries;  // cars put back on the road: should stay 0
}
BENCHMARK(BM_HeadlessRaceSixtySeconds)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace
}  // namespace sr
