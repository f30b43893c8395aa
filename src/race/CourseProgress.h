#pragma once
// How far each car has driven its course, in the course's direction. It sits on a race's road
// and follows the player's car and the rivals step by step; a car's progress only grows while it
// is on the course and close behind where it had got to, so reversing, rolling back, rejoining
// after a cut across open ground or a jump never counts. The course's triggers (the finish, the
// checkpoints) ask it whether a car entering them has really driven there. It also times how
// long a car has been driving against the course, for the wrong-way notice.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace sr {

class Collider;
class RoadBuilder;

class CourseProgress : public Component {
 public:
  Ref<RoadBuilder> road;  // empty: the RoadBuilder on this object
  float reach = 25;       // m a car may gain along the course in one step and still count
  float margin = 1.5f;    // m beyond the verges that still counts as on the course
  float slack = 10;       // m short of a trigger's middle that counts as there (the car's nose)
  float movingAt = 2;     // m/s along the course that counts as driving, either way

  void Awake() override;
  void FixedUpdate();

  // The course of the road a trigger was placed on, or null when that road keeps none.
  static CourseProgress* Of(const SceneObject& trigger);
  // Whether a trigger on a course lets this entering collider count: always on a road that
  // keeps no progress; otherwise only for a car that has driven the course up to the trigger.
  static bool Admits(const SceneObject& trigger, const Collider& other);

  bool Reached(const SceneObject& car, const SceneObject& trigger) const;
  // m of the course the car has driven from where it was first seen; 0 for a car not followed.
  float Driven(const SceneObject& car) const;
  // s the car has been driving against the course without turning back; 0 when not followed.
  float WrongWaySeconds(const SceneObject& car) const;

 private:
  struct Runner {
    Ref<SceneObject> car;
    float start = 0;     // where along the road it was first seen
    float along = 0;     // where it is now
    float frontier = 0;  // m of the course driven, from start
    float wrongWay = 0;
    bool seen = false;
  };
  void Seek();
  void Follow(Runner& r);
  bool OnCourse(Vec3 p, float along) const;
  float FromStart(const Runner& r, float along) const;
  const Runner* Find(const SceneObject& car) const;

  std::vector<Runner> runners_;
  bool rivalsSought_ = false, playerFound_ = false;
};

}  // namespace sr
