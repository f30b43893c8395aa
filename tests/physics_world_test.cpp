// The physics bridge: contacts once per pair with the right tags, kinematic bodies, rays, and
// colliders leaving and rejoining the world with their objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/Scenes.h"

namespace sr {
namespace {

using testing::PhysicsFixture;

// Writes down every contact its object hears of.
class ContactLog : public Component {
 public:
  struct Entry {
    std::string kind, colliderTag, bodyTag;
  };
  std::vector<Entry> entries;
  void OnTriggerEnter(Collider& other) override { Add("enter", other); }
  void OnTriggerExit(Collider& other) override { Add("exit", other); }
  void OnCollisionEnter(const Collision& c) override {
    entries.push_back({"hit", c.collider->object().tag(), c.rigidbody ? c.rigidbody->object().tag() : ""});
  }
  void OnCollisionExit(const Collision& c) override { entries.push_back({"apart", c.collider->object().tag(), ""}); }
  int Count(const std::string& kind) const {
    int n = 0;
    for (auto& e : entries) n += e.kind == kind;
    return n;
  }

 private:
  void Add(const std::string& kind, Collider& other) {
    Rigidbody* rb = other.attachedRigidbody();
    entries.push_back({kind, other.object().tag(), rb ? rb->object().tag() : ""});
  }
};

// Builds a car and a gate whose contact logs are kept in the fixture. Car and Gate overwrite these
// pointers, so after a second call they refer to the newest object.
struct PhysicsWorldTest : PhysicsFixture {
  // A weightless body tagged "Player" whose only collider sits on a child tagged "CarBody",
  // so the collider's tag and the body's tag differ.
  SceneObject* Car(Vec3 position, Vec3 velocity) {
    SceneObject* car = Make("Car", position);
    car->SetTag("Player");
    auto* rb = car->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity(velocity);
    rbLog = car->AddComponent<ContactLog>();
    SceneObject* shell = Make("Shell", {}, car);
    shell->SetTag("CarBody");
    shell->AddComponent<BoxCollider>()->size = {1, 1, 2};
    shellLog = shell->AddComponent<ContactLog>();
    // Activated last, once body, shell, tags and logs are in place, so the first contact already
    // finds listeners and the right tags.
    car->SetActive(true);
    return car;
  }
  SceneObject* Gate(Vec3 position) {
    SceneObject* gate = Make("Gate", position);
    gate->SetTag("Finish");
    auto* box = gate->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // 6 wide, 4 high and 1 thick, so a gate placed at z = 10 spans 9.5 to 10.5.
    box->size = {6, 4, 1};
    gateLog = gate->AddComponent<ContactLog>();
    gate->SetActive(true);
    return gate;
  }
  bool HitsAt(Vec3 from, Vec3 dir, float expectDistance) {
    RaycastHit hit;
    // False means either a miss or a hit at another distance. Tests that expect nothing at all in
    // the way therefore call Raycast directly.
    return Physics::Raycast(from, dir, 100, hit) && std::fabs(hit.distance - expectDistance) < 0.05f;
  }
  // Null until Car or Gate has run, so a test must build the object before it reads the log.
  ContactLog *rbLog = nullptr, *shellLog = nullptr, *gateLog = nullptr;
};

TEST_F(PhysicsWorldTest, TriggerReportsEnterAndExitOnceWithBothTags) {
  Gate({0, 0, 10});
  Car({0, 0, 0}, {0, 0, 10});
  // At 10 m/s the car moves 0.2 m a step. Its shell reaches 1 m ahead and behind, so it touches
  // the gate at about z = 8.5 and is clear at about 11.5, roughly from step 43 to step 58.
  Steps(150);  // 30 m: through the gate and well past it

  // These are assertions that stop the test, because entries[0] below does not exist if nothing
  // was logged.
  ASSERT_EQ(gateLog->Count("enter"), 1);
  ASSERT_EQ(gateLog->Count("exit"), 1);
  EXPECT_EQ(gateLog->entries[0].colliderTag, "CarBody");
  EXPECT_EQ(gateLog->entries[0].bodyTag, "Player");
  // The car hears it on the collider's object and again on the body's own object.
  for (ContactLog* log : {shellLog, rbLog}) {
    EXPECT_EQ(log->Count("enter"), 1);
    EXPECT_EQ(log->Count("exit"), 1);
    EXPECT_EQ(log->entries[0].colliderTag, "Finish");
    EXPECT_EQ(log->entries[0].bodyTag, "");
  }
}

TEST_F(PhysicsWorldTest, CollisionEntersOnceWithTheOtherColliderAndItsBodyAndEndsWhenApart) {
  StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20})->object().SetTag("Wall");
  auto* floorLog = Scenes::Find("Floor")->AddComponent<ContactLog>();
  SceneObject* crate = Make("Crate", {0, 2, 0});
  crate->SetTag("Enemy");
  crate->AddComponent<Rigidbody>()->mass = 20;
  crate->AddComponent<BoxCollider>();
  auto* crateLog = crate->AddComponent<ContactLog>();
  crate->SetActive(true);

  Steps(150);  // falls, lands and rests: resting contact is still the first contact

  ASSERT_EQ(crateLog->Count("hit"), 1);
  EXPECT_EQ(crateLog->entries[0].colliderTag, "Wall");
  EXPECT_EQ(crateLog->entries[0].bodyTag, "");
  ASSERT_EQ(floorLog->Count("hit"), 1);
  EXPECT_EQ(floorLog->entries[0].colliderTag, "Enemy");
  EXPECT_EQ(floorLog->entries[0].bodyTag, "Enemy");
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
  EXPECT_EQ(crateLog->Count("enter"), 0);  // no trigger involved
  EXPECT_EQ(crateLog->Count("apart"), 0) << "resting is touching";

  crate->GetComponent<Rigidbody>()->SetVelocity({0, 8, 0});  // thrown up, off the floor
  Steps(10);
  EXPECT_EQ(crateLog->Count("apart"), 1);
  EXPECT_EQ(floorLog->Count("apart"), 1);
  EXPECT_EQ(crateLog->entries.back().colliderTag, "Wall");
}

TEST_F(PhysicsWorldTest, KinematicBodyIgnoresForcesAndTakesPosesFromCode) {
  SceneObject* lift = Make("Lift", {0, 5, 0});
  auto* rb = lift->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  rb->mass = 100;
  lift->AddComponent<BoxCollider>()->size = {2, 0.5f, 2};
  lift->SetActive(true);

  for (int i = 0; i < 50; ++i) {
    // On 100 kg this is 50 m/s², which would carry a free body some 25 m in the second that the
    // loop lasts.
    rb->AddForce({0, 0, 5000});
    Steps(1);
  }
  EXPECT_NEAR(Distance(lift->transform().position(), {0, 5, 0}), 0, 1e-5f);

  lift->transform().SetPosition({3, 2, 0});
  // The new pose is given one step before the rays look for it. The lift is 0.5 thick, so its top
  // is at 2.25 and a ray from y = 10 travels 7.75.
  Steps(1);
  EXPECT_TRUE(HitsAt({3, 10, 0}, {0, -1, 0}, 7.75f));  // top face at 2.25
  // The old place must be empty: the lift now spans x = 2 to 4, and this test has no floor that
  // the ray could hit instead.
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20));

  rb->isKinematic = false;  // switched by a field, as the rewind does
  // Half a second of falling at 9.81 m/s² is about 1.2 m, which takes the lift from 2 to about
  // 0.8.
  Steps(25);
  EXPECT_LT(lift->transform().position().y, 1.f);
}

TEST_F(PhysicsWorldTest, RaysFindTheFirstColliderAndSkipTriggers) {
  StaticBox("Near", {0, 0, 10}, {2, 2, 2});
  StaticBox("Far", {0, 0, 20}, {2, 2, 2});
  Gate({0, 0, 5});
  RaycastHit hit;
  // The gate stands nearer, with its front at 4.5, but is a trigger and is passed over. The first
  // solid face is that of Near, at 10 - 1 = 9.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.collider->object().name(), "Near");
  EXPECT_NEAR(hit.distance, 9, 0.01f);
  EXPECT_NEAR(hit.point.z, 9, 0.01f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  EXPECT_EQ(hit.rigidbody, nullptr);
  // The last argument lets the ray stop at triggers, so the gate now comes first.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, true));
  EXPECT_EQ(hit.collider->object().name(), "Gate");
  // A length of 8.5 ends half a metre short of Near. The gate is within reach but still does not
  // count.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 8.5f, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100, hit));

  // A collider on a child of a body names itself and the body.
  SceneObject* car = Car({0, 0, 30}, {});
  ASSERT_TRUE(Physics::Raycast({0, 10, 30}, {0, -1, 0}, 100, hit));
  EXPECT_EQ(hit.collider->object().name(), "Shell");
  EXPECT_EQ(hit.rigidbody, car->GetComponent<Rigidbody>());
}

TEST_F(PhysicsWorldTest, MovedSceneryIsFoundWhereItNowStands) {
  BoxCollider* wall = StaticBox("Wall", {0, 0, 10}, {2, 2, 2});
  // No step follows the move, so the query itself must see the new place. An outdated pose would
  // give 9 instead of 30 - 1 = 29.
  wall->object().transform().SetPosition({0, 0, 30});
  EXPECT_TRUE(HitsAt({0, 0, 0}, {0, 0, 1}, 29));
}

TEST_F(PhysicsWorldTest, InactiveObjectsLeaveTheWorldAndComeBack) {
  BoxCollider* wall = StaticBox("Wall", {0, 0, 10}, {2, 2, 2});
  SceneObject& o = wall->object();
  ASSERT_TRUE(HitsAt({0, 0, 0}, {0, 0, 1}, 9));
  // Here too the rays are cast without a step in between: switching an object off or on takes
  // effect for queries at once.
  o.SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
  o.SetActive(true);
  EXPECT_TRUE(HitsAt({0, 0, 0}, {0, 0, 1}, 9));

  size_t before = physics.colliderCount();
  Scenes::Destroy(&o);
  // Destruction is given a step to finish before the colliders are counted. Neither wall nor o is
  // used after this point.
  Steps(1);
  EXPECT_EQ(physics.colliderCount(), before - 1);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
}

TEST_F(PhysicsWorldTest, ATriggerSwitchedOffEndsSilentlyAndReentersWhenBack) {
  SceneObject* gate = Gate({0, 0, 0});
  Car({0, 0, 0}, {});
  Steps(2);
  ASSERT_EQ(gateLog->Count("enter"), 1);
  gate->SetActive(false);
  Steps(2);
  // Switching the trigger off sends no exit, yet switching it on again sends a second enter. A
  // listener therefore cannot rely on enters and exits pairing up.
  EXPECT_EQ(gateLog->Count("exit"), 0);
  gate->SetActive(true);
  Steps(2);
  EXPECT_EQ(gateLog->Count("enter"), 2);
}

TEST_F(PhysicsWorldTest, BodyOrderInTheFileDoesNotMatter) {
  // The collider is enabled before the body that owns it exists.
  SceneObject* ball = Make("Ball", {0, 3, 0});
  ball->AddComponent<SphereCollider>()->radius = 0.5f;
  ball->AddComponent<Rigidbody>();
  ball->SetActive(true);
  StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
  Steps(100);
  // Had the collider stayed fixed scenery, the ball would still hang at 3. It must land with its
  // centre one radius above the floor.
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  // One body for the ball and none for the floor, so joining the collider late leaves no second
  // body behind.
  EXPECT_EQ(physics.bodyCount(), 1u);
}

}  // namespace
}  // namespace sr
