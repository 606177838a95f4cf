// The soldier's brain on a small physics scene: patrol, alert, chase, attack, unhide, death.
#include "game/enemies/SoldierFixture.h"

#include "engine/audio/Audio.h"
#include "engine/nav/Navigation.h"
#include "game/enemies/EnemySightingIntelligence.h"
#include "game/enemies/LookAtObject.h"
#include "kits/fps/WeaponShot.h"

using testing_support::SoldierWorld;
using State = SoldierWorld::State;
using Anim = SoldierWorld::Anim;

// The mission stays in EntryScene for the whole test, so the walking and waiting seen here do not
// depend on Playing. The sighting volume is off to keep an alert from ending the patrol.
TEST(Enemy, PatrolsBetweenItsPointsWhateverTheMissionState) {
  SoldierWorld s([](SoldierWorld& s) {
    s.mission().CurrentMissionState = game::MissionManager::MissionState::EntryScene;
    s.obj("Sight").setActive(false);
  });
  s.w.frames(2);
  EXPECT_EQ(s.anim(), Anim::Walk);
  EXPECT_EQ(s.animatorValue(), 3);
  ASSERT_TRUE(s.until([&] { return s.anim() == Anim::Idle; }));
  const glm::vec3 first = s.soldierAt();
  // Either patrol point may come first, so the nearer of the two is measured.
  EXPECT_LT(std::min(glm::distance(first, {6, 0, 0}), glm::distance(first, {-6, 0, 0})), 1.2f);
  EXPECT_TRUE(s.until([&] { return s.anim() == Anim::Walk; }, 2.1)) << "waits 1-2 s, then walks on";
}

// With a single destination each new choice is the point the soldier already stands on. It must
// keep waiting in Idle there and neither walk off nor get stuck without a pending choice.
TEST(Enemy, AOnePointPatrolStandsGuardWaitingAgainAndAgain) {
  SoldierWorld s([](SoldierWorld& s) {
    s.enemy().AllDestinations = {engine::Ref<engine::SceneObject>(&s.obj("P1"))};
    s.obj("Sight").setActive(false);
  });
  ASSERT_TRUE(s.until([&] { return s.anim() == Anim::Walk; }));
  ASSERT_TRUE(s.until([&] { return s.anim() == Anim::Idle; }));
  // Every wait picks the same point again, which starts a new wait on the next frame.
  int waits = 0;
  // Remembers the last frame's answer, so a wait is counted once, on the frame where
  // SelectFirstDest becomes pending, and not on every frame it stays so.
  bool waiting = false;
  for (int i = 0; i < 8 * 60; ++i) {
    s.w.frames(1);
    const bool now = s.enemy().isInvoking("SelectFirstDest");
    waits += now && !waiting;
    waiting = now;
    EXPECT_LT(glm::distance(s.soldierAt(), {6, 0, 0}), 1.2f);
    EXPECT_EQ(s.anim(), Anim::Idle);
  }
  // A wait takes 1 to 2 s, so 8 s hold at least 8 / 2 = 4 and at most 8 / 1 = 8 of them.
  EXPECT_GE(waits, 4);
  EXPECT_LE(waits, 8);
}

// Both ways of alerting must end in the same chase: one "Chase!", the running speed, the player as
// destination and the volume off. They differ in the log and in isActive, which is why those
// checks depend on byShot.
TEST(Enemy, IsAlertedByThePlayerEnteringItsVolumeOrByAShotIntoIt) {
  for (const bool byShot : {false, true}) {
    SoldierWorld s;
    s.w.frames(3);
    if (byShot) {
      // Through the volume and past the soldier: the volume alerts it, the shot goes on.
      s.obj("Player/Camera").transform.setLocalRotation(glm::quat(glm::radians(glm::vec3(0, 190, 0))));
      s.obj("Player/Camera/Rifle").getComponent<kits::fps::WeaponShot>()->fire();
    }
    else s.movePlayer({0, 0, 26});
    s.w.frames(5);
    EXPECT_EQ(s.state(), State::Chasing) << (byShot ? "shot" : "entry");
    EXPECT_EQ(s.w.log.count("Chase!"), 1);
    EXPECT_EQ(s.w.log.has("Player sighted !!"), !byShot);
    EXPECT_EQ(s.w.log.has("Enemy 1 collided with Player"), !byShot);
    EXPECT_EQ(s.obj("Sight").getComponent<game::EnemySightingIntelligence>()->isActive, byShot)
        << "only activateMe sets isActive";
    EXPECT_FALSE(s.obj("Sight").activeSelf()) << "the volume goes off once it alerted";
    EXPECT_EQ(s.agent().speed, 7.0f);
    EXPECT_EQ(s.enemy().currentDestination.get(), &s.obj("Player"));
    EXPECT_EQ(s.anim(), Anim::Run);
  }
}

namespace {
// The soldier at the origin facing a player 10 units ahead: an alert puts it straight into attack.
void closeQuarters(SoldierWorld& s) {
  // With the volume off, nothing but the test's own onPlayerSeen can raise the alarm.
  s.obj("Sight").setActive(false);
  s.movePlayer({0, 0, 10});
}
// Runs one frame before the alert, then three for the soldier to pass through Chasing and, when
// the player is close enough, on to Attack. Tests that need an earlier state, such as the single
// UnHiding frame, must step the frames themselves.
void alert(SoldierWorld& s) {
  s.w.frames(1);
  s.enemy().onPlayerSeen();
  s.w.frames(3);
}
}  // namespace

// Follows one soldier through pauses and play. Paused, it may enter Chasing and show Run but does
// not advance; in Attack, a pause turns Shoot into Aim while the sight verdict stays true.
TEST(Enemy, ChasesWhilePlayingOnlyAndShootsOnlyWhilePlaying) {
  using MS = game::MissionManager::MissionState;
  SoldierWorld s([](SoldierWorld& s) {
    s.obj("Sight").setActive(false);
    s.mission().CurrentMissionState = MS::Paused;
  });
  alert(s);
  // Taken after the alert, so the distance below covers only the paused second.
  const glm::vec3 at = s.soldierAt();
  s.w.seconds(1);
  EXPECT_EQ(s.state(), State::Chasing);
  EXPECT_EQ(s.anim(), Anim::Run);
  EXPECT_LT(glm::distance(s.soldierAt(), at), 0.2f) << "stands still while the mission is not playing";

  s.mission().CurrentMissionState = MS::Playing;
  ASSERT_TRUE(s.until([&] { return s.state() == State::Attack; }, 10));
  EXPECT_LE(glm::distance(s.soldierAt(), {0, 0, 32}), 15.5f);
  s.w.frames(2);
  EXPECT_EQ(s.anim(), Anim::Shoot);
  EXPECT_TRUE(s.enemy().isPlayerCompleteVisible);
  s.mission().CurrentMissionState = MS::Paused;
  s.w.frames(1);
  EXPECT_EQ(s.anim(), Anim::Aim);
  EXPECT_TRUE(s.enemy().isPlayerCompleteVisible);

  s.mission().CurrentMissionState = MS::Playing;
  // The soldier stopped within 15.5 units of z = 32, coming from the origin's side, so a player at
  // z = 60 is about 43 away, far beyond the 20.
  s.movePlayer({0, 0, 60});  // 20 or more away: back to chasing
  s.w.frames(2);
  EXPECT_EQ(s.state(), State::Chasing);
}

// The order of states matters here: Attack loses the player and turns to UnHiding, the next frame
// starts the side step and returns to Chasing, and from there the soldier attacks again once it
// has a clear view.
TEST(Enemy, UnhidesWithASideStepAndSeesThePlayerAgain) {
  SoldierWorld s(closeQuarters);
  alert(s);
  ASSERT_EQ(s.anim(), Anim::Shoot);
  // Covers x from -2 to 2 halfway between soldier and player, narrow enough for a side step to get
  // round it.
  s.box("Wall", {0, 2, 5}, {4, 4, 0.5f});
  ASSERT_TRUE(s.until([&] { return s.w.log.has("player not visible"); }, 1));
  EXPECT_EQ(s.state(), State::UnHiding);
  EXPECT_EQ(s.anim(), Anim::Aim);
  s.w.frames(1);
  EXPECT_EQ(s.state(), State::Chasing) << "one frame of unhiding";
  EXPECT_NE(s.obj("Soldier").getComponent<game::EnemyRightLeftMover>()->movement(), 0.0f);
  EXPECT_TRUE(s.until([&] { return s.anim() == Anim::Shoot; }, 3)) << "out from behind the wall";
  // A line from the soldier to the player crosses the wall at half the soldier's x, so a soldier
  // still within the wall's half width of 2 could not see past it.
  EXPECT_GT(std::abs(s.soldierAt().x), 2.0f);
}

// Boxes beside the soldier block one side, both or none, and the sign of the mover's speed tells
// which way it went: above 0 is right, below 0 left, 0 no step.
TEST(Enemy, StepsToTheFreeSideOnly) {
  struct Case { bool rightBlocked, leftBlocked; int sign; };  // sign 0: either way, 2: no step
  const Case cases[] = {{false, false, 0}, {true, false, -1}, {false, true, 1}, {true, true, 2}};
  for (const Case& c : cases) {
    for (int run = 0; run < 3; ++run) {  // both draws of the side
      SoldierWorld s(closeQuarters);
      // Seeds 11, 12 and 13 are set before the alert, so the draw of the side is the same on every
      // test run.
      s.w.eng.random = engine::Random(static_cast<uint32_t>(run + 11));
      if (c.rightBlocked) s.box("Right", {1.5f, 1, 0}, {1, 4, 1});
      if (c.leftBlocked) s.box("Left", {-1.5f, 1, 0}, {1, 4, 1});
      // At 60 units wide this hides the player from the start and still does after a step, so the
      // soldier has to unhide.
      s.box("Wall", {0, 2, 5}, {60, 4, 0.5f});
      // The alert helper is not used here: its three frames could run past UnHiding, which lasts
      // one frame. Stopping on that frame makes the next one the frame that picks the side.
      s.w.frames(1);
      s.enemy().onPlayerSeen();
      ASSERT_TRUE(s.until([&] { return s.state() == State::UnHiding; }, 1));
      s.w.frames(1);
      const float m = s.obj("Soldier").getComponent<game::EnemyRightLeftMover>()->movement();
      EXPECT_EQ(s.state(), State::Chasing);
      if (c.sign == 2) EXPECT_EQ(m, 0.0f) << "hemmed in on both sides";
      else if (c.sign == 0) EXPECT_NE(m, 0.0f);
      else EXPECT_EQ(m > 0 ? 1 : -1, c.sign) << "right blocked " << c.rightBlocked;
    }
  }
}

// The wall is too wide to step round, so the soldier keeps losing the player, and each "player not
// visible" marks one unhide. The count shows when the wait allows the next.
TEST(Enemy, WaitsFiveSecondsBeforeUnhidingAgainAndASecondAlertCancelsTheWait) {
  SoldierWorld s(closeQuarters);
  s.box("Wall", {0, 2, 5}, {200, 4, 0.5f});
  alert(s);
  ASSERT_EQ(s.w.log.count("player not visible"), 1);
  // The first unhide falls within the alert. After 4.8 s the wait still holds; another 0.4 s makes
  // 5.2 s, past the 5 s, and the second unhide has come.
  s.w.seconds(4.8);
  EXPECT_EQ(s.w.log.count("player not visible"), 1);
  EXPECT_EQ(s.state(), State::Attack);
  EXPECT_EQ(s.anim(), Anim::Aim) << "kept while waiting";
  s.w.seconds(0.4);
  EXPECT_EQ(s.w.log.count("player not visible"), 2);

  s.w.seconds(1);
  s.enemy().onPlayerSeen();  // cancels the pending waitReseter: the wait never ends
  // 12 s would hold two more full waits, so a count still at 2 shows that the cancelled wait was
  // not started again.
  s.w.seconds(12);
  EXPECT_EQ(s.w.log.count("player not visible"), 2);
}

// The verdict changes only when a ray hits something. With the player's collider off the rays meet
// nothing and the last answer, seen, stays; a crate in their way gives them a hit that is not the
// player.
TEST(Enemy, ASightRayThatHitsNothingKeepsItsVerdict) {
  SoldierWorld s(closeQuarters);
  alert(s);
  ASSERT_TRUE(s.enemy().isPlayerCompleteVisible);
  s.obj("Player").getComponent<engine::CapsuleCollider>()->setEnabled(false);
  s.w.seconds(1);
  EXPECT_TRUE(s.enemy().isPlayerCompleteVisible) << "rays into the open still count as seeing";
  EXPECT_EQ(s.anim(), Anim::Shoot);
  // Spans heights 1.1 to 2.1, so it stands in the way of rays cast from eyes at 1.6.
  s.box("Crate", {0, 1.6f, 4}, {20, 1, 0.5f});
  s.w.frames(2);
  EXPECT_FALSE(s.enemy().isPlayerCompleteVisible);
  EXPECT_TRUE(s.w.log.has("player not visible"));
}

// The soldier keeps each eye's look-at between rays; whatever happens to the eye, the ray it
// casts next switches on the look-at the eye has then.
TEST(Enemy, ASightRaySwitchesOnTheLookAtItsEyeHasNow) {
  using game::LookAtObject;
  // A new eye on the soldier with its look-at off, made the soldier's first sight-ray origin.
  static const auto newEye = [](SoldierWorld& s, const char* name, glm::vec3 at) {
    // The helper is static, so the case lambdas can call it without a capture. The eye hangs under
    // the soldier, and its look-at goes off before the soldier is pointed at it, so only a later
    // ray can switch it on.
    engine::SceneObject& eye = s.w.eng.createObject(name, &s.obj("Soldier"));
    eye.transform.setLocalPosition(at);
    auto& look = eye.addComponent<LookAtObject>();
    look.setEnabled(false);
    s.enemy().m_raycastObject1 = &eye;
    return &look;
  };
  struct Case {
    const char* what;
    std::function<LookAtObject*(SoldierWorld&)> change;  // returns the look-at to be switched on
  };
  const Case cases[] = {
      {"switched off", [](SoldierWorld& s) {
         // The component stays the same and only its switch changes: a soldier that switched the
         // look-at on just once per eye would leave it off.
         auto* look = s.obj("Soldier/Eye1").getComponent<LookAtObject>();
         look->setEnabled(false);
         return look;
       }},
      {"replaced", [](SoldierWorld& s) {
         engine::SceneObject& eye = s.obj("Soldier/Eye1");
         // The eye object stays while its look-at is exchanged, so a pointer kept from the earlier
         // ray no longer names the eye's component.
         s.w.eng.destroy(*eye.getComponent<LookAtObject>());
         auto& look = eye.addComponent<LookAtObject>();
         look.setEnabled(false);
         return &look;
       }},
      {"another eye", [](SoldierWorld& s) { return newEye(s, "Eye3", {0, 1.6f, 0.5f}); }},
      {"its object gone", [](SoldierWorld& s) {
         s.w.eng.destroy(s.obj("Soldier/Eye1"));
         s.w.frames(1);  // swept: the ray has no origin and switches nothing on
         return newEye(s, "Eye1", {-0.25f, 1.6f, 0.5f});  // may take the old one's memory
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoldierWorld s(closeQuarters);
    alert(s);
    ASSERT_EQ(s.state(), State::Attack);
    // The look-at the soldier has used so far must be on before the change, which shows that rays
    // were cast from this eye already.
    ASSERT_TRUE(s.obj("Soldier/Eye1").getComponent<LookAtObject>()->enabled());
    LookAtObject* look = c.change(s);
    // Has to be off here, or the check after the next frame would prove nothing.
    ASSERT_FALSE(look->enabled());
    s.w.frames(1);
    EXPECT_TRUE(look->enabled());
    EXPECT_EQ(s.state(), State::Attack);
  }
}

// The distant attacker goes to its own firing point, not to the player, and attacks from there. It
// casts one ray a frame, and when that is blocked it only lowers to Aim and keeps its place.
TEST(Enemy, ADistantAttackerShootsFromItsFiringPositionWithOneRayAndNeverUnhides) {
  SoldierWorld s([](SoldierWorld& s) {
    s.obj("Sight").setActive(false);
    auto& e = s.enemy();
    e.enemyAttackType = game::Enemy::attackType::DistantAttack;
    // P1 is the only destination, so the firing point is known: (6, 0, 0). The agent may stop 0.5
    // from it, well inside the attack distance of 1.
    e.attackDistance = 1;
    e.stoppingDistance = 0.5f;
    e.AllDestinations = {engine::Ref<engine::SceneObject>(&s.obj("P1"))};
  });
  alert(s);
  ASSERT_TRUE(s.until([&] { return s.state() == State::Attack; }, 10));
  EXPECT_LE(glm::distance(s.soldierAt(), {6, 0, 0}), 1.0f + game::Enemy::kReachTolerance);
  s.w.frames(1);
  EXPECT_EQ(s.anim(), Anim::Shoot);
  for (int i = 0; i < 30; ++i) {
    const auto before = s.rays();
    s.w.frames(1);
    EXPECT_EQ(s.rays() - before, 1u);
  }
  // Stands between the soldier near z = 0 and the player. The 6 s that follow outlast the 5 s wait
  // after which the other attack style would unhide again.
  s.box("Wall", {0, 2, 12}, {200, 4, 0.5f});
  s.w.seconds(6);
  EXPECT_EQ(s.state(), State::Attack);
  EXPECT_EQ(s.anim(), Anim::Aim);
  EXPECT_FALSE(s.enemy().isPlayerCompleteVisible);
  EXPECT_FALSE(s.w.log.has("player not visible"));
}

// Guards the cost of seeing: the world's ray counter is read before and after single frames. While
// attacking, two is the upper bound; the frame that looks for a free side casts exactly six.
TEST(Enemy, RaysPerFrameAtMostTwoWhileAttackingAndSixWhenUnhiding) {
  SoldierWorld s(closeQuarters);
  alert(s);
  ASSERT_EQ(s.state(), State::Attack);
  for (int i = 0; i < 60; ++i) {
    const auto before = s.rays();
    s.w.frames(1);
    EXPECT_LE(s.rays() - before, 2u);
  }
  s.box("Wall", {0, 2, 5}, {200, 4, 0.5f});
  s.w.frames(1);  // the attack frame that loses the player
  ASSERT_EQ(s.state(), State::UnHiding);
  const auto before = s.rays();
  s.w.frames(1);
  EXPECT_EQ(s.rays() - before, 6u);
}

// Follows one death in order: what happens within the shot itself, what shows a frame later, what
// a second hit must not repeat, and what the timers do afterwards.
TEST(Enemy, DiesOnceFromAHeadShotWithTextBloodDroppedRifleAndRemoval) {
  SoldierWorld s([](SoldierWorld& s) {
    s.obj("Sight").setActive(false);
    auto& e = s.enemy();
    e.dropWeapon = true;
    e.destroyOnDeath = true;
    e.destroyTime = 3;
  });
  s.w.prefs().setInt("GameSound", 1);
  s.w.frames(1);
  auto* rifle = s.obj("Player/Camera/Rifle").getComponent<kits::fps::WeaponShot>();
  // The rifle is a child of the camera, so turning the camera to the head bone aims the shot.
  s.obj("Player/Camera").transform.lookAt(s.obj("Soldier/Bip001 Head").transform.position());
  rifle->fire();
  ASSERT_NE(rifle->lastHit().object, nullptr);
  EXPECT_EQ(rifle->lastHit().object->name, "Bip001 Head");
  const auto head = std::find(s.w.log.lines.begin(), s.w.log.lines.end(), "HEAD SHOT!");
  const auto death = std::find(s.w.log.lines.begin(), s.w.log.lines.end(), "Death!");
  ASSERT_NE(head, s.w.log.lines.end());
  // Both are positions in the same list of log lines, so the smaller one was written first.
  EXPECT_LT(head, death) << "the head text first, then death";
  EXPECT_FALSE(s.enemy().isAlive);
  EXPECT_EQ(s.mission().totalEnemies, 9);
  EXPECT_EQ(s.w.eng.audio().playCount("soldier_death"), 1);
  EXPECT_EQ(s.obj("Soldier/HeadText").getComponent<engine::Animator>()->getInteger("currentState"), 1);
  EXPECT_FALSE(s.agent().enabled());
  EXPECT_FALSE(s.obj("Soldier").getComponent<game::EnemyRightLeftMover>()->enabled());

  // The death pose, hidden hand, dropped rifle and blood are checked only after a further frame,
  // unlike the log, the count and the switched-off components above.
  s.w.frames(1);
  EXPECT_EQ(s.anim(), Anim::Die);
  EXPECT_EQ(s.animatorValue(), 7);
  EXPECT_FALSE(s.obj("Soldier/Hand").activeSelf()) << "the carried gun's holder is hidden";
  EXPECT_NE(s.w.find("LooseM4"), nullptr);
  EXPECT_TRUE(s.obj("Soldier/Blood").activeSelf());

  rifle->fire();  // the body again: ignored
  s.enemy().onHit();
  EXPECT_EQ(s.w.log.count("Death!"), 1);
  EXPECT_EQ(s.w.log.count("HEAD SHOT!"), 1);
  EXPECT_EQ(s.mission().totalEnemies, 9);

  s.w.seconds(0.3);
  EXPECT_EQ(s.obj("Soldier/HeadText").getComponent<engine::Animator>()->getInteger("currentState"), 0);
  // About 0.3 + 2.5 = 2.8 s after death the body must still be there; another 0.3 s takes it past
  // the destroyTime of 3.
  s.w.seconds(2.5);
  EXPECT_GT(s.obj("Soldier/Blood").transform.localScale().x, 0.2f) << "the decal grew";
  EXPECT_NE(s.w.find("Soldier"), nullptr);
  s.w.seconds(0.3);
  EXPECT_EQ(s.w.find("Soldier"), nullptr) << "removed destroyTime after death";
}

// The first unhide starts the 5 s wait. If sight is lost again inside it, the soldier neither
// unhides nor changes its animation, so the gun goes on firing, and the sight verdict alone must
// keep the player unhurt.
TEST(Enemy, LosingThePlayerSoonAfterAnUnhideKeepsShootingHarmlessly) {
  SoldierWorld s(closeQuarters);
  engine::SceneObject* wall = &s.box("Wall", {0, 2, 5}, {200, 4, 0.5f});
  alert(s);  // the wall hides the player at once: the soldier unhides
  ASSERT_EQ(s.w.log.count("player not visible"), 1);
  // Opening the view lets the soldier return to Shoot while the wait still runs; the second wall
  // then closes it again.
  s.w.eng.destroy(*wall);
  ASSERT_TRUE(s.until([&] { return s.anim() == Anim::Shoot; }, 1));
  wall = &s.box("Wall2", {0, 2, 5}, {200, 4, 0.5f});
  s.w.frames(2);
  EXPECT_FALSE(s.enemy().isPlayerCompleteVisible);
  EXPECT_EQ(s.anim(), Anim::Shoot) << "within the 5 s wait the animation stays";
  // Both baselines are taken after sight is lost, so earlier hits on the player do not count.
  const int damage = s.mission().healthDecrementCounter;
  const size_t objects = s.w.eng.objects().size();
  bool flashed = false;
  for (int i = 0; i < 90; ++i) {
    s.w.frames(1);
    // A flash exists as an object for a short time only, so the number of objects is compared on
    // every frame and one rise is enough.
    flashed |= s.w.eng.objects().size() > objects;
  }
  EXPECT_TRUE(flashed) << "the gun keeps flashing";
  EXPECT_EQ(s.mission().healthDecrementCounter, damage) << "but hurts nobody";
}

TEST(Enemy, ADistantAttackerArrivesAtAFiringPointAboveTheMesh) {
  // With the point 0.5 up and the agent resting 1 away on the ground, the straight distance is
  // about 1.12, more than the attack distance of 1. The soldier must still count as arrived
  // instead of running in place.
  for (const float height : {0.0f, 0.5f}) {
    SoldierWorld s([&](SoldierWorld& s) {
      s.obj("Sight").setActive(false);
      s.obj("P1").transform.setLocalPosition({6, height, 0});
      auto& e = s.enemy();
      e.enemyAttackType = game::Enemy::attackType::DistantAttack;
      e.attackDistance = 1;  // as the missions set it up: arrival, with the agent resting 1 away
      e.stoppingDistance = 1;
      e.AllDestinations = {engine::Ref<engine::SceneObject>(&s.obj("P1"))};
    });
    alert(s);
    EXPECT_TRUE(s.until([&] { return s.state() == State::Attack; }, 15)) << "runs in place, point " << height << " up";
  }
}

// A chaser turns to attack at attackDistance from its destination, measured straight, however
// near the mesh under the destination lies; only an agent that can get no nearer (at rest by the
// mesh point under a destination above the mesh) attacks from further away.
TEST(Enemy, AChaserAttacksWithinAttackDistanceOrWhereItsAgentCanGetNoNearer) {
  using MS = game::MissionManager::MissionState;
  // playerFromSoldier is an offset from where the soldier stands. The third case is sqrt(3.5² +
  // 14.9²) = 15.3 away and goes on chasing; the fourth is 1.17 away with a limit of 1, yet attacks
  // because its agent can get no nearer.
  struct Case {
    const char* what;
    float attackDistance;
    glm::vec3 playerFromSoldier;
    bool attacks;
  };
  const Case cases[] = {
      {"a hair past attack distance", 15, {0, 0, 15.05f}, false},
      {"a hair inside it", 15, {0, 0, 14.95f}, true},
      {"above the mesh, 15.3 m away over ground 14.9 m off", 15, {0, 3.5f, 14.9f}, false},
      {"above the mesh, the agent's rest 1 m off", 1, {0, 0.6f, 1.0f}, true},
      {"on the mesh, 1.2 m off", 1, {0, 0, 1.2f}, false},
  };
  for (const Case& c : cases) {
    SoldierWorld s([&](SoldierWorld& s) {
      s.obj("Sight").setActive(false);
      s.mission().CurrentMissionState = MS::Paused;  // the chaser stands still
      s.enemy().attackDistance = c.attackDistance;
    });
    alert(s);
    // Puts the player far off first, so that the soldier is surely chasing; otherwise an attack
    // begun earlier could pass for the one under test.
    s.movePlayer(s.soldierAt() + glm::vec3(0, 0, 40));
    s.w.frames(2);
    ASSERT_EQ(s.state(), State::Chasing) << c.what;
    s.movePlayer(s.soldierAt() + c.playerFromSoldier);
    s.w.frames(2);
    EXPECT_EQ(s.state(), c.attacks ? State::Attack : State::Chasing) << c.what;
  }
}

// A chaser measures how near it can get to where its destination is now, on the mesh there is now.
TEST(Enemy, AChaserJudgesItsDestinationWhereItIsNowOnTheMeshOfNow) {
  using MS = game::MissionManager::MissionState;
  // Each case changes something after the chase has begun, the player's place or the mesh, so an
  // answer worked out earlier and kept would be wrong.
  struct Case {
    const char* what;
    float attackDistance;
    bool startWithoutMesh;
    glm::vec3 playerFromSoldier;  // where the player is put while the soldier chases
    bool buildMesh;               // then
  };
  // 1 m across and 0.6 m up: 1.17 m away, but the agent (stopping distance 1) rests by the mesh
  // point under the player, as near as it gets.
  const Case cases[] = {
      {"the player came within attack distance", 15, false, {0, 0, 10}, false},
      {"the player came to stand over the agent's rest", 1, false, {0, 0.6f, 1.0f}, false},
      {"a mesh was built under the player", 1, true, {0, 0.6f, 1.0f}, true},
  };
  for (const Case& c : cases) {
    SoldierWorld s([&](SoldierWorld& s) {
      s.obj("Sight").setActive(false);
      s.mission().CurrentMissionState = MS::Paused;  // the chaser stands still
      s.enemy().attackDistance = c.attackDistance;
    });
    s.w.frames(1);
    // The mesh goes before the alert, so this chase begins without one.
    if (c.startWithoutMesh) engine::Navigation::of(s.w.eng).world().clearMesh();
    alert(s);
    s.w.frames(2);
    ASSERT_EQ(s.state(), State::Chasing) << c.what;
    s.movePlayer(s.soldierAt() + c.playerFromSoldier);
    s.w.frames(2);
    // Without a mesh the 1.17 m to the player exceed the attack distance of 1 and the soldier goes
    // on chasing. Once the mesh is built the agent's rest counts, and the same positions lead to
    // an attack.
    if (c.buildMesh) {
      EXPECT_EQ(s.state(), State::Chasing) << c.what << ": no mesh, the straight distance counts";
      ASSERT_TRUE(engine::Navigation::of(s.w.eng).build());
      s.w.frames(2);
    }
    EXPECT_EQ(s.state(), State::Attack) << c.what;
  }
}

// A soldier written without its references never sees, shoots or walks; it says what it lacks
// once, naming only what its attack style uses, and the scene runs on. The shipped soldier says
// nothing.
TEST(Enemy, ASoldierWithoutItsSceneReferencesSaysSoOnce) {
  // Pairs a soldier's components with the exact line expected. The first uses the default attack
  // style and lacks everything; the second has an agent and a destination, so neither is named,
  // and as a distant attacker it misses only the centre ray origin.
  struct Case {
    const char* components;
    const char* line;
  } cases[] = {
      {"[{type: Enemy}]",
       "Enemy on 'S': not set in the scene: the navigation agent on its object, AllDestinations (a patrol point), "
       "FPS_Player, attackLookAtTarget, m_animationPlayer, managerScript, m_raycastObject1, m_raycastObject2, "
       "sideRaycastObjects (6 side-ray origins)"},
      {"[{type: Enemy, enemyAttackType: DistantAttack, enemyCurrentState: Chasing, AllDestinations: [S]}, "
       "{type: NavMeshAgent}]",
       "Enemy on 'S': not set in the scene: FPS_Player, attackLookAtTarget, m_animationPlayer, managerScript, "
       "m_raycastObjectCentre"},
  };
  for (const Case& c : cases) {
    testing_support::World w;
    ASSERT_TRUE(w.load(std::string("objects: [{name: S, components: ") + c.components + "}]"));
    w.frames(3);
    // Alerts the soldier between two runs of frames, so the single line has to hold for the time
    // before and after the alert.
    w.find("S")->sendMessage("onPlayerSeen");
    w.frames(3);
    EXPECT_EQ(w.log.count(c.line), 1) << c.components;
    EXPECT_EQ(w.log.errors(), 0);
  }
  // The full fixture is the counter-check: no line with this beginning may appear when the
  // references are set.
  SoldierWorld s;
  s.w.frames(3);
  EXPECT_FALSE(s.w.log.hasSubstring("Enemy on '"));
}
