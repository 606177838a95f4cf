// Animators: integer parameters drive the scene's transitions once per frame.
#include "support/World.h"

#include "engine/anim/Animator.h"

using testing_support::World;

namespace {
// The last rule names a state missing from the states list, so loading logs it, while the other
// three rules stay usable for both tests that load this scene.
const char* kScene = R"(
objects:
  - name: Soldier
    components:
      - type: Animator
        parameters: [currentState]
        states: [Idle, Walk, Die]
        defaultState: Idle
        transitions: ["Any -> Die: currentState == 7", "Idle -> Walk: currentState == 3",
                      "Walk -> Idle: currentState == 1", "Idle -> Nowhere: currentState == 2"]
)";
}

TEST(Animator, ParametersDriveTransitionsAfterTheFrame) {
  World w;
  ASSERT_TRUE(w.load(kScene));
  auto* a = w.get<engine::Animator>("Soldier");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_TRUE(w.log.hasSubstring("transition 'Idle -> Nowhere: currentState == 2': unknown state on the right"));

  struct Case { int value; const char* state; };
  // The rows run in sequence on one animator, so each expected state builds on the row before. The
  // second 3 finds no rule leaving Walk for it, 2 matches only the rejected rule, 1 leads back to
  // Idle, 7 reaches Die through Any, and the final 3 finds no rule out of Die.
  const Case cases[] = {{3, "Walk"}, {3, "Walk"}, {2, "Walk"}, {1, "Idle"}, {7, "Die"}, {3, "Die"}};
  for (auto& c : cases) {
    a->setInteger("currentState", c.value);
    w.frames(1);
    EXPECT_EQ(a->currentStateName(), c.state) << "after currentState = " << c.value;
  }
  EXPECT_EQ(a->getInteger("currentState"), 3);
}

TEST(Animator, SwitchedOffKeepsItsStateAndUndeclaredNamesAreReportedOnce) {
  World w;
  ASSERT_TRUE(w.load(kScene));
  auto* a = w.get<engine::Animator>("Soldier");
  a->setEnabled(false);
  a->setInteger("currentState", 3);
  // The value set while disabled is stored but not acted on; the first frame after enabling must
  // use it without another setInteger call.
  w.frames(3);
  EXPECT_EQ(a->currentStateName(), "Idle");
  a->setEnabled(true);
  w.frames(1);
  EXPECT_EQ(a->currentStateName(), "Walk");

  // Parameter names are case-sensitive, so this is not the declared currentState. The call is
  // repeated to show that the second miss logs nothing.
  a->setInteger("CurrentState", 1);
  a->setInteger("CurrentState", 1);
  EXPECT_EQ(w.log.count("Animator on 'Soldier': no parameter 'CurrentState'"), 1);
  EXPECT_FALSE(a->hasParameter("CurrentState"));
}

TEST(Animator, WithoutDeclarationsAnyParameterIsTaken) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Civilian
    components: [{type: Animator}]
)"));
  auto* a = w.get<engine::Animator>("Civilian");
  a->setInteger("CurrentState", 2);
  w.frames(1);
  EXPECT_EQ(a->getInteger("CurrentState"), 2);
  EXPECT_EQ(a->currentStateName(), "");
}

// Only animators with a change are evaluated; a chain of rules still fires one rule per frame
// with nothing set in between, and the state time runs on, frozen while switched off.
TEST(Animator, ChainsFireOnePerFrameAndStateTimeRunsWithoutEvaluation) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Door
    components:
      - type: Animator
        parameters: [open]
        states: [Shut, Opening, Open]
        speed: 2
        transitions: ["Shut -> Opening: open == 1", "Opening -> Open: open == 1"]
)"));
  auto* a = w.get<engine::Animator>("Door");
  const float dt = w.eng.frameTime();
  w.frames(10);
  // No defaultState is given, and the animator starts in Shut, the first state listed.
  EXPECT_EQ(a->currentStateName(), "Shut");
  // Speed 2 doubles state time, so ten frames add 20 * dt.
  EXPECT_NEAR(a->stateTime(), 10 * dt * 2, 1e-4);

  a->setInteger("open", 1);
  w.frames(1);
  EXPECT_EQ(a->currentStateName(), "Opening");
  // Entering a state resets its time, and the frame that enters it adds nothing. That is why the
  // 30 frames after reaching Open give exactly 60 * dt.
  EXPECT_FLOAT_EQ(a->stateTime(), 0);
  w.frames(1);
  EXPECT_EQ(a->currentStateName(), "Open");
  const int entered = a->transitionCount();
  w.frames(30);
  EXPECT_EQ(a->transitionCount(), entered);
  EXPECT_NEAR(a->stateTime(), 30 * dt * 2, 1e-4);

  a->setEnabled(false);
  w.frames(30);
  EXPECT_NEAR(a->stateTime(), 30 * dt * 2, 1e-4);
  a->setEnabled(true);
  // The parameter open is still 1, so being placed in Shut is enough for the rule to fire on the
  // next frame.
  a->play("Shut");
  w.frames(1);
  EXPECT_EQ(a->currentStateName(), "Opening");  // its rule still holds
  EXPECT_FLOAT_EQ(a->stateTime(), 0);
}
