// Animation controllers: each state writes its table's value into the animator.
#include "support/World.h"

#include "game/enemies/CharacterAnimation.h"
#include "game/enemies/CivilianAnimation.h"

using testing_support::World;
using namespace game;

namespace {
// Plays states on four kinds of animation controller and reads the result from the animator on the
// same object. The first tests go through the scene below, where each object has one controller,
// so the object's name is enough to choose it. A controller remembers what it last wrote, so the
// tests also change the animator behind its back and expect a fresh write. The last two let time
// pass and check delayed changes.
const char* kScene = R"(
objects:
  - name: Soldier
    components: [{type: Animator}, {type: SoldierAnimation}]
  - name: Hacker
    components: [{type: Animator}, {type: HackerAnimation}]
  - name: Warrior
    components: [{type: Animator}, {type: WarriorAnimation}]
  - name: Steel
    components: [{type: Animator}, {type: SteelAnimation}]
)";

constexpr int kOff = -1;
struct Case {
  const char* who;
  int state;
  int expected;  // the parameter's value, or kOff: animator switched off, nothing written
};

// Finds which controller the object has, sets its public state field and calls playAnimation. The
// cast lets a case pass a number outside the enumeration, such as the soldier's 7.
void play(World& w, const Case& c) {
  auto* o = w.find(c.who);
  if (auto* s = o->getComponent<SoldierAnimation>()) {
    s->soldierCurrentAnimationState = static_cast<SoldierAnimation::soldierAnimation>(c.state);
    s->playAnimation();
  } else if (auto* h = o->getComponent<HackerAnimation>()) {
    h->hackerCurrentAnimationState = static_cast<HackerAnimation::hackerAnimation>(c.state);
    h->playAnimation();
  } else if (auto* wa = o->getComponent<WarriorAnimation>()) {
    wa->warriorCurrentAnimationState = static_cast<WarriorAnimation::warriorAnimation>(c.state);
    wa->playAnimation();
  } else if (auto* st = o->getComponent<SteelAnimation>()) {
    st->steelCurrentAnimationState = static_cast<SteelAnimation::steelAnimation>(c.state);
    st->playAnimation();
  }
}
}  // namespace

TEST(CharacterAnimation, EveryStateWritesItsTableValue) {
  // The written value is not simply the state plus one: soldier state 0 writes 1 but state 1
  // writes 3, while the other kinds here write state + 1. The soldier's 7 expects 0 because a
  // parameter that was never written reads as 0.
  const Case cases[] = {
      {"Soldier", 0, 1}, {"Soldier", 1, 3}, {"Soldier", 2, 4}, {"Soldier", 3, 5}, {"Soldier", 4, 6},
      {"Soldier", 5, 7}, {"Soldier", 6, 8}, {"Soldier", 7, 0},  // outside the enumeration: nothing
      {"Hacker", 1, 2},  {"Hacker", 3, 4},  {"Hacker", 4, 5},  {"Hacker", 5, kOff},
      {"Warrior", 3, 4}, {"Warrior", 4, 5}, {"Warrior", 5, kOff},
      {"Steel", 2, 3},   {"Steel", 3, kOff},
  };
  for (const Case& c : cases) {
    World w;
    ASSERT_TRUE(w.load(kScene));
    w.frames(1);
    play(w, c);
    auto* a = w.get<engine::Animator>(c.who);
    // The soldier's parameter starts with a small c and the others' with a capital; a wrong case
    // would read 0.
    const char* param = std::string_view(c.who) == "Soldier" ? "currentState" : "CurrentState";
    if (c.expected == kOff) {
      EXPECT_FALSE(a->enabled()) << c.who << " state " << c.state;
      // Reading the integer could not tell a written 0 from nothing written, so the parameter
      // itself must be missing.
      EXPECT_FALSE(a->hasParameter(param)) << c.who << ": Die writes no parameter";
    } else {
      EXPECT_TRUE(a->enabled());
      EXPECT_EQ(a->getInteger(param), c.expected) << c.who << " state " << c.state;
    }
  }
}

// The controller skips writing the value it set last; whatever else touched the animator in
// between makes it write again.
TEST(CharacterAnimation, WritesAgainOnceAnythingElseTouchedTheAnimator) {
  using S = SoldierAnimation::soldierAnimation;
  struct Between {
    const char* what;
    void (*act)(World& w, SoldierAnimation& other);
  };
  const Between cases[] = {
      {"another writer set the parameter",
       [](World& w, SoldierAnimation&) { w.get<engine::Animator>("Soldier")->setInteger("currentState", 1); }},
      {"another controller played on the same animator", [](World&, SoldierAnimation& other) { other.play(S::Run); }},
      {"the animator was replaced",
       [](World& w, SoldierAnimation&) {
         engine::SceneObject* o = w.eng.find("Soldier");
         w.eng.destroy(*o->getComponent<engine::Animator>());
         // Lets the destroy take effect before the new animator is added, so that getComponent
         // finds the replacement below.
         w.frames(1);
         // The controller holds a plain pointer to its animator, so it has to be pointed at the
         // new one before it plays again.
         o->getComponent<SoldierAnimation>()->myAnimator = &o->addComponent<engine::Animator>();
       }},
  };
  for (const Between& c : cases) {
    World w;
    ASSERT_TRUE(w.load(kScene));
    engine::SceneObject* o = w.eng.find("Soldier");
    auto& other = o->addComponent<SoldierAnimation>();
    w.frames(1);
    // getComponent returns the scene's own controller, not the one just added; the check below
    // makes sure two different ones are in play.
    auto* mine = o->getComponent<SoldierAnimation>();
    ASSERT_NE(mine, &other);
    mine->play(S::Walk);
    c.act(w, other);
    // Same state as before, so a controller that trusted its memory alone would skip the write and
    // leave the value the other writer set, or 0 on a new animator.
    mine->play(S::Walk);
    EXPECT_EQ(o->getComponent<engine::Animator>()->getInteger("currentState"), 3) << c.what;
  }
}

TEST(CharacterAnimation, HackerSwitchesItsAnimatorOnAfterATenth) {
  World w;
  ASSERT_TRUE(w.load(kScene));
  w.get<engine::Animator>("Hacker")->setEnabled(false);
  w.seconds(0.05);
  EXPECT_FALSE(w.get<engine::Animator>("Hacker")->enabled());
  // 0.15 seconds in total, past the tenth at which the controller switches the animator on.
  w.seconds(0.1);
  EXPECT_TRUE(w.get<engine::Animator>("Hacker")->enabled());
}

TEST(CivilianAnimation, TheLaterOfCrouchAndStandUpWins) {
  struct Civ { float crouchDelay; int finalState; };
  // A crouch at 2 seconds comes after the stand-up and leaves 2; a crouch at 0.05 comes before it
  // and is overwritten with 1.
  for (const Civ c : {Civ{2.0f, 2}, Civ{0.05f, 1}}) {
    World w;
    ASSERT_TRUE(w.load(R"(
objects:
  - name: Civ
    components: [{type: Animator}, {type: CivilianAnimation, myAnimator: Civ, firstAnimDelay: )" +
                       std::to_string(c.crouchDelay) + R"(}]
  - name: Group
    components: [{type: CivilianStandAnim, civAnim: [Civ]}]
)"));
    // Long enough for both changes to have happened in either case.
    w.seconds(2.5);
    EXPECT_EQ(w.get<engine::Animator>("Civ")->getInteger("CurrentState"), c.finalState)
        << "crouch after " << c.crouchDelay << " s";
  }
}
