#pragma once
// --measure-cars: drives every car template alone on a flat, endless test ground, headless,
// and prints what the garage shows of it, one JSON object a car: top speed (km/h), 0-100 km/h
// (s), 100-0 km/h braking distance (m) and the sideways g it holds at full lock at 100 km/h.
// The build runs it on the templates it has just written, so the showroom's figures are what
// the car does, not what its tuning says it should.
#include <iosfwd>
#include <string>

namespace sr {

class VehicleController;

struct CarFigures {
  float topKmh = 0, zeroTo100 = 0, brake100 = 0, lateralG = 0;
};

class CarMeasure {
 public:
  explicit CarMeasure(std::string scenesDir) : scenesDir_(std::move(scenesDir)) {}
  // Templates car1, car2, ... until one is missing; 1 if none loads.
  int Run(std::ostream& out, std::ostream& err);
  // The figures of one template; false with a message when it does not load or drive.
  bool Measure(const std::string& templateName, CarFigures& out, std::string& error) const;

 private:
  std::string scenesDir_;
};

}  // namespace sr
