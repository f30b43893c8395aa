// Breakable props and the breakable car: which contact breaks what (the body's tag for props,
// the hit collider's own tag for the car), once, and never from a mere trigger overlap.
#include <string>
#include <vector>

#include "mechanics/DestroyPlayerCar.h"
#include "mechanics/Destructable.h"
#include "mechanics_fixture.h"

namespace sr::test {
namespace {

class HazardTest : public MechanicsScene {
 protected:
  // The broken versions made so far, found by the name copies get.
  std::vector<SceneObject*> Broken() const {
    std::vector<SceneObject*> out;
    for (auto& r : scene->roots())
      if (r->name() == "Broken(Clone)" && !r->destroyRequested()) out.push_back(r.get());
    return out;
  }
  template <class T> T* Breakable(const std::string& name, Vec3 at, Vec3 size = {1, 1, 1},
                                  bool trigger = false) {
    SceneObject* o = Root(name, "Untagged", at);
    o->transform().SetEulerAngles({0, 30, 0});
    Box(o, size, trigger);
    auto* c = Prepare<T>(o);
    c->EnterDestsructableObject = EmptyTemplate("Broken");
    Wake(o);
    return c;
  }
  // A body launched along +x; its collider may sit on a child object with a tag of its own.
  Rigidbody* Projectile(const std::string& bodyTag, const std::string& colliderTag, bool colliderOnChild,
                        Vec3 at, float speed) {
    SceneObject* o = Root("Projectile", bodyTag, at);
    auto* rb = Prepare<Rigidbody>(o);
    rb->useGravity = false;
    rb->mass = 800;
    Wake(o);
    SceneObject* shape = colliderOnChild ? Child(o, "Shape", colliderTag) : o;
    Box(shape, {1, 1, 1});
    rb->SetVelocity({speed, 0, 0});
    return rb;
  }
};

TEST_F(HazardTest, PropsBreakOnCarBodiesAndCarsOnWallAndRivalColliders) {
  struct Case {
    const char* bodyTag;      // nullptr: static scenery without a body
    const char* colliderTag;  // the hit collider's own object
    bool onChild;
    bool propBreaks, carBreaks;
  } cases[] = {
      {"Player", "Untagged", true, true, false},  // a car of untagged child colliders
      {"Enemy", "Enemy", false, true, true},
      {"Enemy", "Untagged", true, true, false},
      {nullptr, "Player", false, true, false},    // no body: the collider's object counts
      {nullptr, "Wall", false, false, true},
      {"Wall", "Untagged", true, false, false},   // a wall of untagged child colliders
      {"Untagged", "Wall", true, false, true},
      {"Untagged", "Untagged", false, false, false},
      {"Finish", "Finish", false, false, false},
  };
  float z = 0;
  for (const Case& c : cases) {
    z += 10;
    SceneObject* other = Root("Other", c.bodyTag ? c.bodyTag : "Untagged", {50, 0, z});
    Rigidbody* rb = nullptr;
    if (c.bodyTag) {
      rb = Prepare<Rigidbody>(other);
      rb->isKinematic = true;
      Wake(other);
    }
    SceneObject* shape = c.onChild ? Child(other, "Shape", c.colliderTag) : other;
    if (!c.onChild) shape->SetTag(c.colliderTag);
    Collision hit;
    hit.collider = Box(shape, {1, 1, 1});
    hit.rigidbody = rb;

    auto* prop = Breakable<Destructable>("Prop", {0, 0, z});
    auto* car = Breakable<DestroyPlayerCar>("Car", {5, 0, z});
    prop->OnCollisionEnter(hit);
    car->OnCollisionEnter(hit);
    std::string label = std::string(c.bodyTag ? c.bodyTag : "(no body)") + " / " + c.colliderTag;
    EXPECT_EQ(prop->object().destroyRequested(), c.propBreaks) << label;
    EXPECT_EQ(car->object().destroyRequested(), c.carBreaks) << label;
    EXPECT_EQ(Broken().size(), size_t(c.propBreaks) + size_t(c.carBreaks)) << label;
    Scenes::Destroy(other);
    for (SceneObject* b : Broken()) Scenes::Destroy(b);
    Frames(1);
  }
}

TEST_F(HazardTest, ARivalRamsAPropWhichIsReplacedOnceInItsPlace) {
  auto* prop = Breakable<Destructable>("Crate", {4, 0, 0}, {1, 2, 2});
  const Vec3 at = prop->transform().position();
  const Quat turn = prop->transform().rotation();
  Ref<SceneObject> crate(&prop->object());
  Projectile("Enemy", "Untagged", true, {0, 0, 0}, 15);
  Projectile("Player", "Player", false, {8, 0, 0}, -15);  // both arrive in the same step
  Seconds(1);
  EXPECT_TRUE(crate.empty());
  std::vector<SceneObject*> broken = Broken();
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_NEAR(Distance(broken[0]->transform().position(), at), 0, 1e-4f);
  EXPECT_NEAR(broken[0]->transform().rotation().y, turn.y, 1e-4f);
}

TEST_F(HazardTest, ATriggerPropLetsACarThroughUnbroken) {
  auto* ghost = Breakable<Destructable>("Arch", {4, 0, 0}, {1, 3, 3}, true);
  Ref<SceneObject> arch(&ghost->object());
  Rigidbody* rival = Projectile("Enemy", "Enemy", false, {0, 0, 0}, 15);
  Seconds(1);
  EXPECT_FALSE(arch.empty());
  EXPECT_TRUE(Broken().empty());
  EXPECT_GT(rival->object().transform().position().x, 8);
}

TEST_F(HazardTest, ThePlayersCarBreaksAgainstAWall) {
  SceneObject* wall = Root("Barrier", "Wall", {4, 0, 0});
  Box(wall, {1, 3, 6});
  Rigidbody* car = Projectile("Player", "Player", false, {0, 0, 0}, 15);
  auto* breaker = Prepare<DestroyPlayerCar>(&car->object());
  breaker->EnterDestsructableObject = EmptyTemplate("Broken");
  Wake(&car->object());
  Ref<SceneObject> carRef(&car->object());
  Seconds(1);
  EXPECT_TRUE(carRef.empty());
  EXPECT_EQ(Broken().size(), 1u);
}

}  // namespace
}  // namespace sr::test
