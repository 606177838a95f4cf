// Alert chains, sighting volumes, death watchers and reinforcements.
#include "support/World.h"

#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyActivatorOnDeath.h"
#include "game/enemies/EnemySightingIntelligence.h"

using testing_support::World;
using game::Enemy;
using game::EnemySightingIntelligence;

namespace {
// Three soldiers without patrols (they stand still), each with a sighting volume; A's and B's
// volumes pass the alert on to each other, C's stands alone. D is watched at its death and
// R1/R2 wait switched off as reinforcements.
const char* kScene = R"(
objects:
  - name: Player
    tag: Player
    position: [0, 0, -50]
    components: [{type: CapsuleCollider, radius: 0.5, height: 2, center: [0, 1, 0]}]
  - {name: A, components: [{type: Enemy}]}
  - {name: B, components: [{type: Enemy}]}
  - {name: C, components: [{type: Enemy}]}
  - name: D
    components:
      - {type: Enemy}
      - {type: EnemyActivatorOnDeath, actionType: EnableAndActivate}
      - {type: EnemyActivator, otherSightingScript: SightC}
      - {type: MultiEnemyEnabler, enemies: [R1]}
  - {name: R1, active: false, components: [{type: Enemy}]}
  - {name: R2, active: false, components: [{type: Enemy}]}
  - name: SightA
    tag: ActivationArea
    position: [0, 1, 0]
    components:
      - {type: BoxCollider, size: [4, 2, 4], isTrigger: true}
      - {type: EnemySightingIntelligence, m_AIScript: A, activateOthers: true}
      - {type: EnemyActivator, otherSightingScript: SightB}
  - name: SightB
    tag: ActivationArea
    position: [20, 1, 0]
    components:
      - {type: BoxCollider, size: [4, 2, 4], isTrigger: true}
      - {type: EnemySightingIntelligence, m_AIScript: B, activateOthers: true}
      - {type: EnemyActivator, otherSightingScript: SightA}
  - name: SightC
    tag: ActivationArea
    position: [40, 1, 0]
    components:
      - {type: BoxCollider, size: [4, 2, 4], isTrigger: true}
      - {type: EnemySightingIntelligence, m_AIScript: C}
  - name: Gate
    position: [0, 1, -20]
    components:
      - {type: BoxCollider, size: [10, 2, 2], isTrigger: true}
      - {type: MultiEnemyEnabler, enemies: [R1, R2]}
)";

// Compares bare object names, not paths, and returns the first match. On a miss it records a
// failure and hands back the scene's first object, so the reference stays valid and the test runs
// on to its other checks.
engine::SceneObject& obj(World& w, std::string_view name) {
  for (auto& o : w.eng.objects())
    if (o->name == name) return *o;
  ADD_FAILURE() << "no object " << name;
  return *w.eng.objects().front();
}
// Needs an Enemy on the named object: the component pointer is used without a check.
bool chasing(World& w, std::string_view name) {
  return obj(w, name).getComponent<Enemy>()->enemyCurrentState == Enemy::currentState::Chasing;
}
}  // namespace

// SightA and SightB name each other in their EnemyActivator, so an alert goes A, B and back to A.
// An activated volume ends the round: activateMe on A gives A and B, 2 chases, while an entry
// gives A, B and A again, 3.
TEST(EnemyActivation, AChainRunsOnAndStopsAtAnActivatedVolume) {
  struct Case { bool byEntry; int chases; };
  // The player's own entry leaves A's volume unactivated, so the chain's way back alerts A again.
  for (const Case c : {Case{false, 2}, Case{true, 3}}) {
    // Each case loads its own world, because a run leaves both volumes switched off.
    World w;
    ASSERT_TRUE(w.load(kScene));
    w.frames(1);
    // SightA's box reaches 2 units from the origin in x and z, so the player lands inside it.
    // SightB's box starts at x = 18 and can only be reached through the chain.
    if (c.byEntry) obj(w, "Player").transform.setLocalPosition({0, 0, 0});
    else obj(w, "SightA").getComponent<EnemySightingIntelligence>()->activateMe();
    w.frames(2);
    EXPECT_TRUE(chasing(w, "A"));
    EXPECT_TRUE(chasing(w, "B"));
    EXPECT_FALSE(chasing(w, "C"));
    EXPECT_EQ(w.log.count("Chase!"), c.chases) << (c.byEntry ? "entry" : "activateMe");
    EXPECT_FALSE(obj(w, "SightA").activeSelf());
    EXPECT_FALSE(obj(w, "SightB").activeSelf());
    // An entry logs the sighting once, though A is alerted twice; the alerts passed along the
    // chain and activateMe log none.
    EXPECT_EQ(w.log.count("Player sighted !!"), c.byEntry ? 1 : 0);
  }
}

// SightC has no activator and nobody enters it, so only the death of its own soldier C can switch
// it off here.
TEST(EnemyActivation, AVolumeGoesOffTheFrameAfterItsSoldierDies) {
  World w;
  ASSERT_TRUE(w.load(kScene));
  w.frames(1);
  obj(w, "C").getComponent<Enemy>()->onHit();
  w.frames(1);
  EXPECT_FALSE(obj(w, "SightC").activeSelf());
}

// D carries the receivers of both messages: its MultiEnemyEnabler switches on R1, its
// EnemyActivator alerts C through SightC. R1 being active and C chasing therefore show separately
// which messages were sent.
TEST(EnemyActivation, DeathWatchersSendTheirMessagesOnceTheFrameAfterTheDeath) {
  using Action = game::EnemyActivatorOnDeath::actionOnDeath;
  struct Case { Action action; bool enables, activates; };
  const Case cases[] = {{Action::EnableOther, true, false},
                        {Action::ActivateOther, false, true},
                        {Action::EnableAndActivate, true, true}};
  for (const Case& c : cases) {
    World w;
    ASSERT_TRUE(w.load(kScene));
    auto* watcher = obj(w, "D").getComponent<game::EnemyActivatorOnDeath>();
    // Replaces the scene's EnableAndActivate before the first frame, so each case runs with its
    // own action from the start.
    watcher->actionType = c.action;
    w.frames(1);
    obj(w, "D").getComponent<Enemy>()->onHit();
    EXPECT_FALSE(obj(w, "R1").activeSelf()) << "not before the next frame";
    w.frames(1);
    EXPECT_EQ(obj(w, "R1").activeSelf(), c.enables);
    EXPECT_EQ(chasing(w, "C"), c.activates);
    EXPECT_FALSE(watcher->enabled()) << "acts once";
  }
}

TEST(EnemyActivation, ReinforcementsComeOnAtThePlayersEntryOnceOrOnEveryMessage) {
  World w;
  ASSERT_TRUE(w.load(kScene));
  w.frames(1);
  // Gate's box spans z from -21 to -19, so the player jumps from z = -50 into its middle without
  // touching a sighting volume.
  obj(w, "Player").transform.setLocalPosition({0, 0, -20});
  w.frames(1);
  EXPECT_TRUE(obj(w, "R1").activeSelf());
  EXPECT_TRUE(obj(w, "R2").activeSelf());
  EXPECT_FALSE(obj(w, "Gate").activeSelf());
  // Switching a soldier on does not alert it: R1 waits in Idle.
  EXPECT_EQ(obj(w, "R1").getComponent<Enemy>()->enemyCurrentState, Enemy::currentState::Idle);

  // Gate is off by now, so only the enabler on D can bring R1 back. Three messages in a row must
  // leave both R1 and D on.
  obj(w, "R1").setActive(false);
  for (int i = 0; i < 3; ++i) obj(w, "D").sendMessage("enableOtherEnemy");
  EXPECT_TRUE(obj(w, "R1").activeSelf());
  EXPECT_TRUE(obj(w, "D").activeSelf()) << "the message leaves the enabler's own object on";
}
