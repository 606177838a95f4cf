/*
 * Turns a controller's state into an integer parameter of its animator. Each playAnimation() hands
 * its state field and its class's table to apply(), which ignores states outside the table, looks
 * the animator up if that has not happened yet, and then either switches it off or writes the
 * mapped value. The last write is remembered, so a repeat is skipped until stale_ reports that the
 * parameters may have changed.
 */
#include "game/enemies/CharacterAnimation.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace game {
namespace {
constexpr int kOff = AnimationTable::kAnimatorOff;
// By state value: Idle Walk Run Shoot Reload Die Aim.
constexpr int kSoldier[] = {1, 3, 4, 5, 6, 7, 8};
// Idle Aim Shoot StrafeLeft StrafeRight Die.
constexpr int kHacker[] = {1, 2, 3, 4, 5, kOff};
// Idle Aim Shoot Walk Run Die.
constexpr int kWarrior[] = {1, 2, 3, 4, 5, kOff};
// Idle Aim Shoot Die.
constexpr int kSteel[] = {1, 2, 3, kOff};
}  // namespace

// A table only views its array, which has static storage and so stays valid. The state value is
// the index: Shoot is 3, and kSoldier[3] writes 5.
const AnimationTable SoldierAnimation::table{"currentState", kSoldier};
const AnimationTable HackerAnimation::table{"CurrentState", kHacker};
const AnimationTable WarriorAnimation::table{"CurrentState", kWarrior};
const AnimationTable SteelAnimation::table{"CurrentState", kSteel};

void CharacterAnimation::describe(engine::ClassBuilder<CharacterAnimation>& c) {
  c.field("myAnimator", &CharacterAnimation::myAnimator);  // a scene's value is replaced at start
  c.method("disableAnimator", &CharacterAnimation::disableAnimator);
}

void CharacterAnimation::start() {
  // Set even if no animator is found, so apply() does not repeat the search at every play.
  taken_ = true;
  myAnimator = getComponent<engine::Animator>();
}

void CharacterAnimation::disableAnimator() {
  if (auto* a = myAnimator.get()) a->setEnabled(false);
}

void CharacterAnimation::apply(int state, const AnimationTable& table) {
  if (state < 0 || state >= static_cast<int>(table.values.size())) return;
  const int value = table.values[state];
  // The class-qualified call bypasses overrides: HackerAnimation::start() would also schedule
  // enableAnimator, and do so again at the real start.
  if (!taken_) CharacterAnimation::start();  // an AI may play before this controller's start
  if (value == AnimationTable::kAnimatorOff) {
    disableAnimator();
    return;
  }
  if (auto* a = myAnimator.get()) {
    // Needs the same animator, the same value and no write reported since. stale_ begins true, so
    // the first play gets through.
    if (a == setOn_ && value == setValue_ && !stale_) return;
    a->setInteger(table.parameter, value);
    setOn_ = a;
    setValue_ = value;
    a->watchWrites(handle(), &stale_);  // after the own write, which told the last watcher
    // Cleared last, because the write above can set it through the watch left by an earlier play.
    stale_ = false;
  } else if (!reported_) {
    reported_ = true;
    engine::log::warning(std::string(className()) + " on '" + object().name + "': no Animator to play on");
  }
}

void SoldierAnimation::describe(engine::ClassBuilder<SoldierAnimation>& c) {
  c.field("myAnimator", &SoldierAnimation::myAnimator);  // a scene's value is replaced at start
  // These numbers index kSoldier, so a new state needs its entry at the same position there.
  c.field("soldierCurrentAnimationState", &SoldierAnimation::soldierCurrentAnimationState,
          {{"Idle", 0}, {"Walk", 1}, {"Run", 2}, {"Shoot", 3}, {"Reload", 4}, {"Die", 5}, {"Aim", 6}});
  c.method("playAnimation", &SoldierAnimation::playAnimation);
  c.method("disableAnimator", &SoldierAnimation::disableAnimator);
}
OUTPOST_COMPONENT(SoldierAnimation)

void SoldierAnimation::disableAnimator() {
  // Hides the base version without overriding it, since that one is not virtual: apply() still
  // calls the base's, which uses myAnimator.
  if (auto* a = getComponent<engine::Animator>()) a->setEnabled(false);
}

void HackerAnimation::describe(engine::ClassBuilder<HackerAnimation>& c) {
  c.inherit<CharacterAnimation>();
  c.field("hackerCurrentAnimationState", &HackerAnimation::hackerCurrentAnimationState,
          {{"Idle", 0}, {"Aim", 1}, {"Shoot", 2}, {"StrafeLeft", 3}, {"StrafeRight", 4}, {"Die", 5}});
  c.method("playAnimation", &HackerAnimation::playAnimation);
  c.method("enableAnimator", &HackerAnimation::enableAnimator);
}
OUTPOST_COMPONENT(HackerAnimation)

void HackerAnimation::start() {
  CharacterAnimation::start();
  invoke("enableAnimator", 0.1f);
}

void HackerAnimation::enableAnimator() {
  if (auto* a = myAnimator.get()) a->setEnabled(true);
}

void WarriorAnimation::describe(engine::ClassBuilder<WarriorAnimation>& c) {
  c.inherit<CharacterAnimation>();
  c.field("warriorCurrentAnimationState", &WarriorAnimation::warriorCurrentAnimationState,
          {{"Idle", 0}, {"Aim", 1}, {"Shoot", 2}, {"Walk", 3}, {"Run", 4}, {"Die", 5}});
  c.method("playAnimation", &WarriorAnimation::playAnimation);
}
OUTPOST_COMPONENT(WarriorAnimation)

void SteelAnimation::describe(engine::ClassBuilder<SteelAnimation>& c) {
  c.inherit<CharacterAnimation>();
  c.field("steelCurrentAnimationState", &SteelAnimation::steelCurrentAnimationState,
          {{"Idle", 0}, {"Aim", 1}, {"Shoot", 2}, {"Die", 3}});
  c.method("playAnimation", &SteelAnimation::playAnimation);
}
OUTPOST_COMPONENT(SteelAnimation)

}  // namespace game
