// The three villain fights on the villain templates: counted hits and death, the first
// villain's strafing cycle, the others' aim-and-shoot reactions, and the mission's end.
#include "VillainFixture.h"

#include "engine/audio/Audio.h"

#include <cmath>

using namespace testing_support;
using Hacker = game::HackerAnimation::hackerAnimation;
using Warrior = game::WarriorAnimation::warriorAnimation;
using Steel = game::SteelAnimation::steelAnimation;
using State = game::MissionManager::MissionState;

TEST(Villains, DieAtTheirTableNumberOfHitsAndIgnoreLaterOnes) {
  // The numbers follow from 100 health. The Hacker loses 3 a hit, so 33 hits leave 1 and the 34th
  // ends it. The Warrior counts every second hit and loses 2: 99 hits make 49 counted ones and
  // leave 2. Steel counts every third, so 149 hits also make 49.
  struct Case { const char* villain; int hitsToKill; float healthBeforeLast; const char* deathLine; };
  const Case cases[] = {{"Hacker", 34, 1, "Villain Death!"},
                        {"Warrior", 100, 2, "Villain2 Death!"},
                        {"Steel", 150, 2, "Villain3 Death!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.villain);
    VillainFight f;
    f.w.frames(1);
    f.hit(c.villain, c.hitsToKill - 1);
    EXPECT_TRUE(f.villain(c.villain).alive());
    EXPECT_FLOAT_EQ(f.villain(c.villain).health(), c.healthBeforeLast);
    f.hit(c.villain);
    EXPECT_FALSE(f.villain(c.villain).alive());
    // For the Hacker this needs a clamp, since 1 - 3 would be -2.
    EXPECT_EQ(f.villain(c.villain).health(), 0) << "never below 0";
    // Hits on a dead villain must not run the death again, which would double both log lines
    // below.
    f.hit(c.villain, 5);
    f.w.frames(1);
    EXPECT_EQ(f.w.log.count(c.deathLine), 1);
    EXPECT_EQ(f.w.log.count("Mission Completed"), 1) << "later hits are ignored";
  }
}

TEST(Villains, TheHitSoundPlaysOnCountedHitsOnlyAndOnlyWhileGameSoundIsOn) {
  // The lists name which of six hits should sound. The last row uses 2 to show that a nonzero
  // GameSound is not enough; 1 is the value that sounds.
  struct Case { const char* villain; int gameSound; std::vector<int> sounding; };
  const Case cases[] = {{"Hacker", 1, {1, 2, 3, 4, 5, 6}}, {"Warrior", 1, {2, 4, 6}}, {"Steel", 1, {3, 6}},
                        {"Hacker", 0, {}}, {"Steel", 2, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.villain) + " GameSound " + std::to_string(c.gameSound));
    VillainFight f(c.gameSound);
    f.w.frames(1);
    std::vector<int> sounding;
    for (int hit = 1; hit <= 6; ++hit) {
      // Comparing the count around a single hit ties a sound to that hit; a total at the end could
      // not tell hits 2, 4, 6 from 1, 2, 3.
      const int before = f.w.eng.audio().playCount("villain_hit");
      f.hit(c.villain);
      if (f.w.eng.audio().playCount("villain_hit") > before) sounding.push_back(hit);
    }
    EXPECT_EQ(sounding, c.sounding);
    for (auto& e : f.w.eng.audio().events()) {
      EXPECT_EQ(e.source, c.villain) << "played through the villain's own audio source";
      EXPECT_FLOAT_EQ(e.volume, 1);
    }
  }
}

TEST(Villains, TheHackerStrafesBetweenItsTwoPositionsShootingAtOneEndAndIdlingAtTheOther) {
  VillainFight f;
  EXPECT_TRUE(f.w.log.has("Script OFF"));
  auto& body = *f.child("Hacker", "Body");
  auto& hacker = f.obj("Hacker");
  // Strafing may change x alone, so the other two are held against these on each frame.
  const float y = hacker.transform.position().y, z = hacker.transform.position().z;
  struct Change { Hacker state; double at; float x; };
  std::vector<Change> changes;
  int last = f.animation("Hacker");
  // A negative value means no step seen yet. Moving left raises x here, so a real first step is
  // positive and can't be mistaken for it.
  float firstStrafeStep = -1;
  // Eight changes cover the entry and a second arrival at the left end. At the longest idle times
  // they need about 21 s, so the limit of 30 s ends the loop only if the cycle is stuck.
  for (int frame = 0; frame < 60 * 30 && changes.size() < 8; ++frame) {
    const float xBefore = hacker.transform.position().x;
    f.w.frames(1);
    const float x = hacker.transform.position().x;
    // Requiring x to have changed skips a frame in which the direction was set but no step taken
    // yet.
    if (firstStrafeStep < 0 && f.hacker().moveDirection == -1 && x != xBefore) {
      firstStrafeStep = x - xBefore;
      EXPECT_NEAR(firstStrafeStep, (game::VillainAI::kLeftTargetX - xBefore) * 4 / 60.0f, 1e-4f) << "eased by 4 x frame time";
    }
    EXPECT_FLOAT_EQ(hacker.transform.position().y, y);
    EXPECT_FLOAT_EQ(hacker.transform.position().z, z);
    if (f.animation("Hacker") != last) {
      last = f.animation("Hacker");
      changes.push_back({static_cast<Hacker>(last), f.now(), x});
    }
  }
  // Stops the test here if the cycle fell short, because the checks below index all eight entries.
  ASSERT_EQ(changes.size(), 8u);
  const Hacker order[] = {Hacker::Aim, Hacker::Idle, Hacker::StrafeLeft, Hacker::Shoot,
                          Hacker::StrafeRight, Hacker::Idle, Hacker::StrafeLeft, Hacker::Shoot};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(changes[i].state, order[i]) << "change " << i;
  const double dt = 1 / 60.0;
  EXPECT_NEAR(changes[0].at, 2, 2 * dt);                  // aims 2 s after coming on
  EXPECT_NEAR(changes[1].at - changes[0].at, 3, 2 * dt);  // idles 3 s later
  // Entries 1 and 5 are the two Idle changes, and the entry after each is StrafeLeft. The idle
  // time varies, so a range is checked, widened by a frame or two for when a change is noticed.
  for (int idle : {1, 5}) {                               // strafes left after 2.75-4.5 s of idling
    EXPECT_GE(changes[idle + 1].at - changes[idle].at, 2.75 - dt);
    EXPECT_LE(changes[idle + 1].at - changes[idle].at, 4.5 + 2 * dt);
  }
  // Easing only closes in on its target, so the strafe ends on crossing 33.3 instead of on
  // arrival. A frame covers 4/60 of the gap and leaves 14/15 of it: from about 1.5 down to 0.1
  // takes some 39 frames, or 0.65 s.
  for (int shoot : {3, 7}) {  // the left end: x crossed 33.3, short of the 33.4 target
    EXPECT_GE(changes[shoot].x, 33.3f);
    EXPECT_LT(changes[shoot].x, 33.4f);
    EXPECT_NEAR(changes[shoot].at - changes[shoot - 1].at, 0.65, 0.05);
  }
  EXPECT_NEAR(changes[4].at - changes[3].at, 5, 2 * dt);   // shoots 5 s, standing
  EXPECT_FLOAT_EQ(changes[4].x, changes[3].x);
  // The strafe back ends on the frame that crosses 32.0, so x lies just past it; the lower bound
  // limits the overshoot to one step.
  EXPECT_LE(changes[5].x, 32.0f);                           // the right end
  EXPECT_GT(changes[5].x, 31.8f);
  EXPECT_NEAR(changes[5].at - changes[4].at, 0.5, 0.05);
  // The eighth change was to Shoot, so the animator must be playing what the controller's state
  // says.
  EXPECT_EQ(body.getComponent<engine::Animator>()->currentStateName(), "Shoot");
}

TEST(Villains, QuickCountedHitsEachScheduleTheirOwnAttack) {
  // aim is the delay in seconds from a counted hit to the attack it schedules; hitsPerCounted raw
  // hits make one counted hit.
  struct Case { const char* villain; int hitsPerCounted; double aim; int aimState; int shootState; };
  const Case cases[] = {{"Warrior", 2, 1.6, int(Warrior::Aim), int(Warrior::Shoot)},
                        {"Steel", 3, 1.0, int(Steel::Aim), int(Steel::Shoot)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.villain);
    VillainFight f;
    f.w.seconds(6.2);
    ASSERT_EQ(f.animation(c.villain), c.shootState) << "shooting 6 s after coming on";
    for (int i = 0; i < 3; ++i) {  // three counted hits 0.3 s apart: three "attack" calls pending
      f.hit(c.villain, c.hitsPerCounted);
      EXPECT_EQ(f.animation(c.villain), c.aimState);
      f.w.seconds(0.3);
    }
    // Counting from the first hit, the loop ended at 0.9 s, and this wait stops 0.05 s before that
    // hit's attack is due. For the Warrior that is 1.55 s, with attacks pending at 1.6, 1.9 and
    // 2.2 s.
    f.w.seconds(c.aim - 0.9 - 0.05);
    EXPECT_EQ(f.animation(c.villain), c.aimState);
    f.w.seconds(0.1);
    EXPECT_EQ(f.animation(c.villain), c.shootState) << "the first hit's attack";
    // The new hit returns the villain to Aim but must not cancel the calls already pending. If it
    // did, the next attack would be a full aim delay away and the check 0.3 s later would still
    // find Aim.
    f.hit(c.villain, c.hitsPerCounted);  // aims again, but the second hit's attack is 0.25 s away
    EXPECT_EQ(f.animation(c.villain), c.aimState);
    f.w.seconds(0.3);
    EXPECT_EQ(f.animation(c.villain), c.shootState) << "the second hit's attack";
    // Outlasts the third hit's attack and the one from the extra hit, which must leave the state
    // at Shoot.
    f.w.seconds(c.aim + 0.5);
    EXPECT_EQ(f.animation(c.villain), c.shootState) << "once shooting it stays shooting";
  }
}

TEST(Villains, TheSteelAimsFirstAndTheWarriorShootsFromItsStartingStateCountingFromWhenTheyComeOn) {
  VillainFight f;
  // Switched off as a mission scene holds them until the fight; on 2 s later.
  f.obj("Warrior").setActive(false);
  f.obj("Steel").setActive(false);
  f.w.seconds(2);
  // The loop goes through all objects because a lookup by name does not find one that is switched
  // off.
  for (const auto& o : f.w.eng.objects())
    if (o->name == "Warrior" || o->name == "Steel") o->setActive(true);
  // The scene is now 5.9 s old but the villains have been on for 3.9 s. Timers counted from the
  // scene's start would already have Steel aiming, which it should do 4 s after coming on.
  f.w.seconds(3.9);
  EXPECT_EQ(f.animation("Steel"), int(Steel::Idle));
  EXPECT_EQ(f.animation("Warrior"), int(Warrior::Idle));
  f.w.seconds(0.2);
  EXPECT_EQ(f.animation("Steel"), int(Steel::Aim));
  // This brings the time since they came on to 5.9 s, just short of the 6 s at which both shoot.
  f.w.seconds(1.8);
  EXPECT_EQ(f.animation("Steel"), int(Steel::Aim));
  EXPECT_EQ(f.animation("Warrior"), int(Warrior::Idle));
  f.w.seconds(0.2);
  EXPECT_EQ(f.animation("Steel"), int(Steel::Shoot));
  EXPECT_EQ(f.animation("Warrior"), int(Warrior::Shoot));
}

TEST(Villains, AfterDeathNothingMovesOrTurnsAndTheHealthBarShowsEmpty) {
  struct Case { const char* villain; int hitsToKill; int dieState; bool turns; };
  const Case cases[] = {{"Hacker", 34, int(Hacker::Die), false}, {"Warrior", 100, int(Warrior::Die), true},
                        {"Steel", 150, int(Steel::Die), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.villain);
    VillainFight f;
    auto& v = f.obj(c.villain);
    auto& player = f.obj("FPSController/Player");
    // The Hacker mid-strafe; the others facing a player who walks about.
    f.w.seconds(8);
    // The cycle's idle time varies, so the test waits for the leftward strafe instead of a fixed
    // time. Five more frames put the Hacker in mid-movement, where going on after death would
    // show.
    if (std::string(c.villain) == "Hacker") {
      while (f.hacker().moveDirection != -1) f.w.frames(1);
      f.w.frames(5);
    }
    // An equal offset on both axes makes the direction to the player (-1, 0, 1) normalized,
    // clearly apart from the unturned forward of +z.
    player.transform.setPosition(v.transform.position() + glm::vec3(-10, 0, 10));
    f.w.frames(1);
    const glm::quat facing = v.transform.rotation();
    // Alive, the second and third face the player; the first never turns.
    const glm::vec3 expected = c.turns ? glm::normalize(glm::vec3(-1, 0, 1)) : glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::dot(v.transform.forward(), expected), 1, 1e-3);
    // One hit short of death, the bar must still show something, even for the Hacker with 1 health
    // of 100.
    f.hit(c.villain, c.hitsToKill - 1);
    f.w.frames(1);
    EXPECT_GT(f.healthBar(c.villain), 0);
    f.hit(c.villain);
    // Position, state and animator are read straight after the last hit, with no frame between, so
    // death must take effect within the hit itself.
    const glm::vec3 at = v.transform.position();
    EXPECT_EQ(f.animation(c.villain), c.dieState);
    EXPECT_FALSE(f.child(c.villain, "Body")->getComponent<engine::Animator>()->enabled()) << "frozen in its last pose";
    // The player jumps to the other side, so a villain that still turned to face it would be
    // caught by the rotation check.
    player.transform.setPosition(v.transform.position() + glm::vec3(10, 0, 10));
    // Longer than the attack delays of 1.6 s and 1.0 s and the Hacker's 5 s of shooting, so a call
    // left pending at death would have run by now.
    f.w.seconds(12);
    EXPECT_EQ(v.transform.position(), at);
    EXPECT_EQ(v.transform.rotation(), facing);
    EXPECT_EQ(f.healthBar(c.villain), 0);
    EXPECT_EQ(f.animation(c.villain), c.dieState) << "no pending call of the villain runs after its death";
  }
}

TEST(Villains, DeathLeavesBloodAGunAndASoundAndCompletesTheMission) {
  // A null looseGun marks a villain that drops nothing; for the Warrior the test expects no loose
  // gun.
  struct Case { const char* villain; int hitsToKill; const char* deathLine; const char* deathSound; const char* looseGun; };
  const Case cases[] = {{"Hacker", 34, "Villain Death!", "hacker_death", "HackerLooseGun"},
                        {"Warrior", 100, "Villain2 Death!", "warrior_death", nullptr},
                        {"Steel", 150, "Villain3 Death!", "steel_death", "SteelLooseGun"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.villain);
    VillainFight f;
    f.w.seconds(1);
    EXPECT_FALSE(f.child(c.villain, "Blood")->activeSelf());
    // Taken while the villain is alive, because the carried gun is switched off at death. No frame
    // runs between this and the comparison, so the positions can be required to match exactly.
    const glm::vec3 gunAt = f.child(c.villain, "Gun")->transform.position();
    // Emptied so that the first two lines below belong to the death and not to the villain's
    // start.
    f.w.log.clear();
    f.hit(c.villain, c.hitsToKill);
    ASSERT_GE(f.w.log.lines.size(), 2u);
    EXPECT_EQ(f.w.log.lines[0], c.deathLine);
    EXPECT_EQ(f.w.log.lines[1], "Mission Completed") << "the last step of the death";
    EXPECT_EQ(f.mission().CurrentMissionState, State::MissionCompleted);
    EXPECT_EQ(f.w.prefs().getInt("Is_Level4_Locked"), 1) << "the next mission is unlocked";
    EXPECT_TRUE(f.child(c.villain, "Blood")->activeSelf());
    EXPECT_EQ(f.w.eng.audio().playCount(c.deathSound), 1);
    const engine::SceneObject* loose = nullptr;
    // Restricting the search to objects without a parent leaves out anything still attached to the
    // villain. The name "-" stands in when no gun is expected, so that the search comes back
    // empty.
    for (auto& o : f.w.eng.objects())
      if (!o->parent() && o->name == std::string(c.looseGun ? c.looseGun : "-")) loose = o.get();
    if (c.looseGun) {
      ASSERT_NE(loose, nullptr) << "a loose gun at the carried gun's place";
      EXPECT_EQ(loose->transform.position(), gunAt);
      EXPECT_FALSE(f.child(c.villain, "Gun")->activeSelf());
    } else {
      EXPECT_EQ(loose, nullptr);
    }
    // The host call is looked for after a wait and not with the checks above; the count also shows
    // that it is made once and not repeated.
    f.w.seconds(2.1);
    EXPECT_EQ(f.w.log.count("成功"), 1) << "the completion screen's host call";
  }
}
