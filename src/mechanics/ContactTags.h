#pragma once
// Who a contact came from. Cars carry their tag on the object of their body, walls on each
// collider's own object, so the race components must say which of the two they test.
#include <string_view>

namespace sr {

class Collider;
class SceneObject;
struct Collision;

// The object that carries the other side's physics: its body's object, else the collider's.
const SceneObject* BodyObjectOf(const Collider& other);
const SceneObject* BodyObjectOf(const Collision& hit);
// The hit collider's own object.
const SceneObject* ColliderObjectOf(const Collision& hit);

bool CarrierTagged(const Collider& other, std::string_view tag);

}  // namespace sr
