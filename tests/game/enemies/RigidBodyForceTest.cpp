// The physics projectile: pushed once, gone at its first trigger contact or after 1.5 s.
#include "support/World.h"

using testing_support::World;

namespace {
// The target's box is 1 deep, so its near face stands half a unit before targetZ: at 4.5 for a
// target at 5.
std::string scene(const std::string& targetTag, float targetZ) {
  return R"(
objects:
  - name: Launcher
    children:
      - name: Bolt
        components:
          - {type: SphereCollider, radius: 0.2, isTrigger: true}
          - {type: Rigidbody, useGravity: false}
          - {type: RigidBodyForce, moveForce: 600}
  - name: Target
    tag: )" + targetTag + R"(
    position: [0, 0, )" + std::to_string(targetZ) + R"(]
    components: [{type: BoxCollider, size: [4, 4, 1]}]
)";
}
}  // namespace

TEST(RigidBodyForce, FliesUntilItsFirstContactAndOnlyThePlayerIsLogged) {
  struct Case { const char* tag; float z; bool logged; double goneBy; };
  // goneBy sets the waits. A hit row is checked at about 0.58 s and 0.78 s, a miss row at about
  // 1.33 s and 1.53 s, either side of its 1.5 s life.
  const Case cases[] = {{"Player", 5, true, 0.8}, {"Untagged", 5, false, 0.8}, {"Untagged", 500, false, 1.55}};
  for (const Case& c : cases) {
    World w;
    ASSERT_TRUE(w.load(scene(c.tag, c.z)));
    w.frames(2);
    engine::SceneObject* bolt = w.find("Bolt");
    ASSERT_NE(bolt, nullptr) << "detached from the launcher";
    EXPECT_EQ(bolt->parent(), nullptr);
    w.seconds(0.2);
    EXPECT_GT(bolt->transform.position().z, 1.0f) << "pushed along its forward axis";
    w.seconds(c.goneBy - 0.45);
    // The distance picks out the miss: at 500 the bolt is still flying, at 5 it has already
    // struck.
    EXPECT_EQ(w.find("Bolt") != nullptr, c.z > 100) << "the miss lives its 1.5 s";
    w.seconds(0.2);
    EXPECT_EQ(w.find("Bolt"), nullptr) << c.tag << " at " << c.z;
    EXPECT_EQ(w.log.has("Steel Reduce Health"), c.logged);
  }
}
