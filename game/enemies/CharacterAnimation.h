// The animation controllers of soldiers and villains: each turns its own state enumeration into
// an integer parameter of the character's animator, by a table. The AIs write the state field
// and call playAnimation(); the guns read the same field to know when to fire.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace game {

// What each state of a controller's enumeration writes into the animator.
struct AnimationTable {
  static constexpr int kAnimatorOff = -1;  // the state freezes the character: animator switched off
  std::string_view parameter;              // the animator's integer parameter
  std::span<const int> values;             // by state value
};

// The shared half: the animator taken from the own object, and the table applied to it.
class CharacterAnimation : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<CharacterAnimation>& c);
  void start() override;
  void disableAnimator();  // switch the animator component off

  engine::Ref<engine::Animator> myAnimator;  // the animator on the own object, taken at start

 protected:
  // A state outside the table does nothing; nothing is cached, so the same state applied twice
  // writes twice.
  void apply(int state, const AnimationTable& table);

 private:
  bool taken_ = false;     // myAnimator has been looked up (at start, or at an earlier play)
  bool reported_ = false;  // a missing animator is logged once
  // What this controller last set, to skip setting it again every frame while nothing else
  // wrote the animator's parameters. The animator tells (stale_) when that may no longer hold,
  // so the skip reads nothing of the animator: at scale that line is one more miss a frame.
  bool stale_ = true;
  const engine::Animator* setOn_ = nullptr;
  int setValue_ = 0;
};

class SoldierAnimation : public CharacterAnimation {
 public:
  enum class soldierAnimation : int32_t { Idle = 0, Walk, Run, Shoot, Reload, Die, Aim };
  soldierAnimation soldierCurrentAnimationState = soldierAnimation::Idle;
  static const AnimationTable table;  // "currentState": 1 3 4 5 6 7 8 (no state writes 2)
  static void describe(engine::ClassBuilder<SoldierAnimation>& c);

  void playAnimation() { apply(static_cast<int>(soldierCurrentAnimationState), table); }
  void play(soldierAnimation s) {
    soldierCurrentAnimationState = s;
    playAnimation();
  }
  // Finds the animator on its own object each time (animation clip events call it).
  void disableAnimator();
};

class HackerAnimation : public CharacterAnimation {
 public:
  enum class hackerAnimation : int32_t { Idle = 0, Aim, Shoot, StrafeLeft, StrafeRight, Die };
  hackerAnimation hackerCurrentAnimationState = hackerAnimation::Idle;
  static const AnimationTable table;
  static void describe(engine::ClassBuilder<HackerAnimation>& c);

  void start() override;  // also switches the animator on 0.1 s later
  void playAnimation() { apply(static_cast<int>(hackerCurrentAnimationState), table); }

 private:
  void enableAnimator();
};

class WarriorAnimation : public CharacterAnimation {
 public:
  enum class warriorAnimation : int32_t { Idle = 0, Aim, Shoot, Walk, Run, Die };
  warriorAnimation warriorCurrentAnimationState = warriorAnimation::Idle;
  static const AnimationTable table;
  static void describe(engine::ClassBuilder<WarriorAnimation>& c);

  void playAnimation() { apply(static_cast<int>(warriorCurrentAnimationState), table); }
};

class SteelAnimation : public CharacterAnimation {
 public:
  enum class steelAnimation : int32_t { Idle = 0, Aim, Shoot, Die };
  steelAnimation steelCurrentAnimationState = steelAnimation::Idle;
  static const AnimationTable table;
  static void describe(engine::ClassBuilder<SteelAnimation>& c);

  void playAnimation() { apply(static_cast<int>(steelCurrentAnimationState), table); }
};

}  // namespace game
