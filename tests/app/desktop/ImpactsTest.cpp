// The window's impacts from the shots the game reports, worked out without drawing.
#include "support/World.h"

#include "app/desktop/Impacts.h"
#include "kits/fps/Impacts.h"

#include <glm/geometric.hpp>

using outpost::desktop::ImpactEffects;
using testing_support::World;

namespace {

// The player stands at the origin on open ground; a soldier 15 m ahead fires at him.
constexpr const char* kField = R"(
objects:
  - name: Ground
    components: [{type: BoxCollider, size: [60, 1, 60], center: [0, -0.5, 0]}]
  - name: Player
    tag: Player
    components: [{type: CapsuleCollider, radius: 0.4, height: 1.8, center: [0, 0.9, 0]}]
  - name: Shooter
    tag: Flesh
    position: [0, 0, 15]
    components: [{type: CapsuleCollider, radius: 0.35, height: 1.6, center: [0, 0.9, 0]}]
)";

}  // namespace

// A soldier's shot, whose landing the game does not work out, kicks up the ground round the
// player's feet: never on the player, never on the shooter's own body, the same every run, and
// without a draw from the game's own random numbers.
TEST(Impacts, ASoldiersShotsLandRoundThePlayerTheSameEveryRunWithoutTheGamesRandomNumbers) {
  World w;
  ASSERT_TRUE(w.load(kField));
  w.frames(1);
  for (int i = 0; i < 20; ++i) kits::fps::Impacts::of(w.eng).fired({0.2f, 1.4f, 14.6f});
  const engine::Random before = w.eng.random;
  const glm::vec3 eye(0, 1.6f, 0);
  ImpactEffects a, b;
  a.update(w.eng, eye);
  b.update(w.eng, eye);
  ASSERT_FALSE(a.specks().empty());
  ASSERT_EQ(a.specks().size(), b.specks().size());
  int nearFeet = 0;
  for (size_t i = 0; i < a.specks().size(); ++i) {
    const glm::vec3 at(a.specks()[i].model[3]);
    EXPECT_EQ(at, glm::vec3(b.specks()[i].model[3])) << "the window's own seed: every run alike";
    EXPECT_GT(glm::distance(at, glm::vec3(0, 0.9f, 15)), 3.0f) << "not on the shooter";
    nearFeet += glm::length(glm::vec2(at.x, at.z)) < 6 && at.y < 1.0f ? 1 : 0;
  }
  EXPECT_GT(nearFeet, static_cast<int>(a.specks().size()) * 8 / 10) << "in the ground round the player";
  engine::Random copy = before;
  EXPECT_EQ(w.eng.random.value(), copy.value()) << "the game's random numbers untouched";
}
