// Colliders, triggers and bodies on scene objects, stepped by the engine's frame.
#include "support/World.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using testing_support::World;

namespace {

// Records the trigger entries its object hears of; can switch its object off on the first one.
class TriggerRecorder : public engine::Component {
 public:
  bool switchOffOnEntry = false;
  std::vector<std::string> entered;
  static void describe(engine::ClassBuilder<TriggerRecorder>& c) {
    c.field("switchOffOnEntry", &TriggerRecorder::switchOffOnEntry);
  }
  void onTriggerEnter(engine::Collider& other) override {
    entered.push_back(other.object().name);
    if (switchOffOnEntry) object().setActive(false);
  }
};
OUTPOST_COMPONENT(TriggerRecorder)

const char* kSoldierScene = R"(
objects:
  - name: Soldier
    tag: Enemy
    position: [0, 0, 10]
    components:
      - type: CapsuleCollider
        radius: 0.4
        height: 1.5
        center: [0, 0.75, 0]
    children:
      - name: Bip001 Head
        tag: Flesh
        position: [0, 1.7, 0]
        components:
          - type: SphereCollider
            radius: 0.15
  - name: SightingVolume
    tag: ActivationArea
    position: [0, 1, 4]
    components:
      - type: BoxCollider
        size: [4, 2, 2]
        isTrigger: true
      - type: TriggerRecorder
  - name: Player
    tag: Player
    position: [0, 1, -5]
    components:
      - type: CapsuleCollider
        radius: 0.5
        height: 2
      - type: TriggerRecorder
)";

TEST(PhysicsComponents, RayHitGivesTheColliderObjectItsTagNameAndRoot) {
  World w;
  ASSERT_TRUE(w.load(kSoldierScene));
  w.frames(1);
  auto& physics = engine::Physics::of(w.eng);
  // Through the sighting volume (a trigger: shots reach it) and on to the soldier's head.
  auto hit = physics.raycast({0, 1.7f, 0}, {0, 0, 1}, 50.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->object().tag, "ActivationArea");
  hit = physics.raycast({0, 1.7f, 0}, {0, 0, 1}, 50.0f, engine::kDefaultRaycastLayers, engine::TriggerHits::Ignore);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->object().name, "Bip001 Head");
  EXPECT_EQ(hit->object().tag, "Flesh");
  EXPECT_EQ(hit->object().root().name, "Soldier");
  EXPECT_NEAR(hit->distance, 9.85f, 1e-3f);
  // The soldier walks aside: its colliders follow at the next physics step.
  w.find("Soldier")->transform.setLocalPosition({3.0f, 0, 10});
  w.frames(1);
  EXPECT_FALSE(physics.raycast({0, 1.7f, 0}, {0, 0, 1}, 50.0f, engine::kDefaultRaycastLayers,
                               engine::TriggerHits::Ignore).has_value());
}

// The world keeps no pointer to a collider's component: its handle is resolved by the engine,
// and one whose collider has gone reaches nothing, not even the collider that took its slot.
TEST(PhysicsComponents, AColliderHandleReachesItsComponentOnlyWhileItLives) {
  World w;
  ASSERT_TRUE(w.load(kSoldierScene));
  w.frames(1);
  auto& physics = engine::Physics::of(w.eng);
  auto* head = w.get<engine::SphereCollider>("Soldier/Bip001 Head");
  ASSERT_NE(head, nullptr);
  const engine::ColliderId id = head->id();
  EXPECT_EQ(physics.collider(id), head);
  EXPECT_EQ(physics.collider({}), nullptr);
  w.eng.destroy(*w.find("Soldier"));
  w.frames(1);
  EXPECT_EQ(physics.collider(id), nullptr);
  engine::SceneObject& crate = w.eng.createObject("Crate");
  auto& box = crate.addComponent<engine::BoxCollider>();
  w.frames(1);
  ASSERT_EQ(box.id().index, id.index) << "the freed slot is taken again";
  EXPECT_EQ(physics.collider(id), nullptr);
  EXPECT_EQ(physics.collider(box.id()), &box);
}

TEST(PhysicsComponents, TriggerEntryReachesBothObjectsOnce) {
  World w;
  ASSERT_TRUE(w.load(kSoldierScene));
  auto* volume = w.get<TriggerRecorder>("SightingVolume");
  auto* player = w.get<TriggerRecorder>("Player");
  engine::SceneObject* body = w.find("Player");
  for (float z : {-5.0f, 1.0f, 2.0f, 3.0f, 4.0f, 8.0f, 3.0f}) {
    body->transform.setLocalPosition({0, 1, z});
    w.frames(1);
  }
  // In at z = 3 (the volume reaches from z 3 to 5 and the capsule 0.5 round the player), out at 8,
  // in again at 3.
  EXPECT_EQ(volume->entered, (std::vector<std::string>{"Player", "Player"}));
  EXPECT_EQ(player->entered, (std::vector<std::string>{"SightingVolume", "SightingVolume"}));
}

TEST(PhysicsComponents, VolumeSwitchedOffByItsEntryHearsNoMore) {
  World w;
  ASSERT_TRUE(w.load(kSoldierScene));
  w.get<TriggerRecorder>("SightingVolume")->switchOffOnEntry = true;
  engine::SceneObject* body = w.find("Player");
  body->transform.setLocalPosition({0, 1, 4.0f});
  w.frames(1);
  EXPECT_FALSE(w.find("SightingVolume"));  // switched off: inactive objects are not found
  auto* player = w.get<TriggerRecorder>("Player");
  EXPECT_TRUE(player->entered.empty()) << "the volume went off before the player heard of it";
  // Its collider is out of the world: a ray passes where it stood.
  EXPECT_FALSE(engine::Physics::of(w.eng).raycast({1.5f, 1, 0}, {0, 0, 1}, 50.0f).has_value());
}

const char* kFallScene = R"(
objects:
  - name: Ground
    components:
      - type: MeshCollider
        boxes: [[0, -0.5, 0, 40, 1, 40]]
  - name: Crate
    position: [0, 3, 0]
    components:
      - type: BoxCollider
        size: [1, 1, 1]
      - type: Rigidbody
        mass: 2
  - name: Spark
    position: [0, 10, 0]
    components:
      - type: Rigidbody
        useGravity: false
)";

TEST(PhysicsComponents, BodiesFallPushAndMoveTheirObjects) {
  World w;
  ASSERT_TRUE(w.load(kFallScene));
  auto* crate = w.get<engine::Rigidbody>("Crate");
  auto* spark = w.get<engine::Rigidbody>("Spark");
  crate->addForce({120.0f, 0, 0});  // one frame of 120 N on 2 kg: 1 m/s sideways
  spark->addForce({0, 0, 60.0f});   // no collider: it moves by itself, 1 kg, 1 m/s
  w.frames(1);
  EXPECT_NEAR(crate->velocity().x, 1.0f, 1e-3f);
  EXPECT_NEAR(spark->velocity().z, 1.0f, 1e-3f);
  w.seconds(2.0);
  const glm::vec3 p = w.find("Crate")->transform.position();
  EXPECT_NEAR(p.y, 0.5f, 0.05f);  // resting on the ground
  EXPECT_GT(p.x, 1.0f);
  EXPECT_NEAR(w.find("Spark")->transform.position().z, 2.0f, 0.05f);
  EXPECT_NEAR(w.find("Spark")->transform.position().y, 10.0f, 1e-4f);
  // Moved by hand, the crate is put where it was moved.
  w.find("Crate")->transform.setPosition({5, 4, 5});
  w.frames(1);
  EXPECT_NEAR(w.find("Crate")->transform.position().x, 5.0f, 0.05f);
}

// A crate on a cart, a wall, and a cart to put the crate on: only colliders whose objects moved
// (or whose ancestors did) are read at a step, and every way of moving one is seen.
TEST(PhysicsComponents, CollidersFollowEveryMoveAndStillOnesAreNotRead) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Wall
    position: [0, 0, 20]
    components: [{type: BoxCollider, size: [10, 10, 1]}]
  - name: Cart
    position: [0, 0, 10]
    components: [{type: BoxCollider, size: [1, 0.2, 1]}]
    children:
      - {name: Crate, position: [0, 1, 0], components: [{type: BoxCollider, size: [1, 1, 1]}]}
  - {name: OtherCart, position: [5, 0, 10]}
)"));
  auto& physics = engine::Physics::of(w.eng);
  engine::SceneObject& cart = *w.find("Cart");
  engine::SceneObject& crate = *w.find("Cart/Crate");
  // The distance along a ray at the crate's height, straight ahead from x.
  auto ahead = [&](float x) {
    const auto hit = physics.raycast({x, 1, 0}, {0, 0, 1}, 50.0f);
    return hit ? hit->distance : -1.0f;
  };
  w.frames(2);
  EXPECT_EQ(physics.followedLastStep(), 0u);
  EXPECT_NEAR(ahead(0), 9.5f, 1e-4f);

  struct Case {
    const char* move;
    std::function<void()> act;
    std::size_t followed;
    float x, distance;  // the crate's face seen from x, afterwards
  };
  const Case cases[] = {
      {"the same place again", [&] { cart.transform.setLocalPosition({0, 0, 10}); }, 0, 0, 9.5f},
      {"the cart, carrying the crate", [&] { cart.transform.setLocalPosition({0, 0, 8}); }, 2, 0, 7.5f},
      {"the crate alone", [&] { crate.transform.setLocalPosition({0, 1, 1}); }, 1, 0, 8.5f},
      {"the cart turned half round", [&] { cart.transform.setLocalRotation(glm::angleAxis(3.14159265f, glm::vec3(0, 1, 0))); },
       2, 0, 6.5f},
      {"the crate grown", [&] { crate.transform.setLocalScale({3, 1, 3}); }, 1, 0, 5.5f},
      {"the crate moved to another cart", [&] { crate.setParent(w.find("OtherCart"), false); }, 1, 5, 9.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move);
    c.act();
    w.frames(1);
    EXPECT_EQ(physics.followedLastStep(), c.followed);
    EXPECT_NEAR(ahead(c.x), c.distance, 1e-4f);
    w.frames(1);
    EXPECT_EQ(physics.followedLastStep(), 0u) << "nothing moved since";
  }
}

// A collider switched off keeps its place in the world, and what the world was given of it:
// back on, it is the same collider unless its fields or its object's layer changed meanwhile.
TEST(PhysicsComponents, AColliderSwitchedOffAndOnIsTheSameUnlessEditedMeanwhile) {
  struct Case {
    const char* edit;
    std::function<void(engine::SphereCollider&)> act;
    bool sameCollider;
    int layer;
    float distance;  // along the ray to the ball's face, afterwards
  };
  const Case cases[] = {
      {"nothing", [](engine::SphereCollider&) {}, true, 3, 9.0f},
      {"its layer", [](engine::SphereCollider& c) { c.object().layer = 5; }, true, 5, 9.0f},
      {"its radius", [](engine::SphereCollider& c) { c.radius = 2.0f; }, false, 3, 8.0f},
      {"its centre", [](engine::SphereCollider& c) { c.center = {0, 0, 1}; }, false, 3, 10.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.edit);
    World w;
    ASSERT_TRUE(w.load(R"(
objects:
  - name: Ball
    layer: 3
    position: [0, 1, 10]
    components: [{type: SphereCollider, radius: 1}]
)"));
    w.frames(1);
    auto& physics = engine::Physics::of(w.eng);
    auto* ball = w.get<engine::SphereCollider>("Ball");
    ASSERT_NE(ball, nullptr);
    const engine::ColliderId before = ball->id();
    ball->setEnabled(false);
    w.frames(1);
    k.act(*ball);
    ball->setEnabled(true);
    w.frames(1);
    EXPECT_EQ(ball->id() == before, k.sameCollider);
    EXPECT_EQ(physics.world().layer(ball->id()), k.layer);
    const auto hit = physics.raycast({0, 1, 0}, {0, 0, 1}, 50.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, ball);
    EXPECT_NEAR(hit->distance, k.distance, 1e-4f);
  }
}

TEST(PhysicsComponents, BadShapesAreOneLogLineEachAndNoCollider) {
  World w;
  // From a scene file: the scene is refused when it is built (`check` says the same), one fault
  // each with its line.
  std::vector<std::string> faults;
  ASSERT_TRUE(w.eng.scenes().addScene("Bad", R"(
objects:
  - name: Broken
    components:
      - type: MeshCollider
        vertices: [[0, 0, 0], [1, 0, 0]]
        triangles: [0, 1, 5]
  - name: Flat
    components:
      - type: BoxCollider
        size: [1, 0, 1]
)", faults));
  EXPECT_FALSE(w.eng.scenes().switchTo("Bad"));
  EXPECT_TRUE(w.log.has("Bad.yaml:7: Broken/MeshCollider: a triangle names vertex 5 of 2"));
  EXPECT_TRUE(w.log.has("Bad.yaml:11: Flat/BoxCollider: size: a box needs three sizes other than 0"));
  // Made flat in code: one line, however many frames it stays so, and no collider.
  ASSERT_TRUE(w.load("objects:\n  - {name: Crate, components: [{type: BoxCollider}]}\n"));
  w.frames(1);
  w.get<engine::BoxCollider>("Crate")->size = {1, 0, 1};
  w.frames(3);
  EXPECT_EQ(w.log.count("physics: BoxCollider on 'Crate': a box collider needs positive half extents; the collider is "
                        "left out"),
            1);
  EXPECT_EQ(engine::Physics::of(w.eng).world().colliderCount(), 0u);
}

}  // namespace
