#include "game/mission/ActionCamera.h"

#include "engine/anim/LegacyAnimation.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/enemies/SmoothFollowCS.h"
#include "game/player/InputControl.h"

#include <cmath>

namespace game {

namespace {
constexpr float kSlowest = 0.05f;
constexpr float kRampStep = 0.05f;
constexpr float kRampTop = 0.9f;
}  // namespace

void ActionCamera::describe(engine::ClassBuilder<ActionCamera>& c) {
  c.field("m_AnimationComponent", &ActionCamera::m_AnimationComponent)
      .field("allAnimationClips", &ActionCamera::allAnimationClips)
      .field("canPlayAnimation", &ActionCamera::canPlayAnimation)
      .field("mInputControlScript", &ActionCamera::mInputControlScript);
  c.method("step2", &ActionCamera::step2)
      .method("setTimeScale1", &ActionCamera::setTimeScale1)
      .method("playRandomAnimation", &ActionCamera::playRandomAnimation);
}

void ActionCamera::start() {
  // The shot is framed closer than the follow camera's own default.
  if (auto* follow = getComponent<SmoothFollowCS>()) follow->distance = 5;
}

void ActionCamera::onEnable() {
  resetControls();
  object().setParent(nullptr, true);  // the shot stays where it was framed
  engine().time.timeScale = kSlowest;
  invoke("step2", 0.01f);
}

void ActionCamera::step2() {
  resetControls();
  invoke("setTimeScale1", 0);
}

void ActionCamera::setTimeScale1() {
  float& scale = engine().time.timeScale;
  // Compared and stepped in whole twentieths, so float drift cannot add a step past 0.9.
  const int twentieths = static_cast<int>(std::lround(scale / kRampStep));
  if (scale < kRampTop && twentieths < static_cast<int>(std::lround(kRampTop / kRampStep))) {
    scale = static_cast<float>(twentieths + 1) * kRampStep;
    invoke("setTimeScale1", kRampStep);
  }
}

void ActionCamera::onDisable() {
  engine().time.timeScale = 1;
  resetControls();
}

void ActionCamera::playRandomAnimation() {
  if (!canPlayAnimation || allAnimationClips.empty()) return;
  auto* anim = m_AnimationComponent.get();
  if (!anim) return;
  // The upper end is exclusive and one short: the last clip is never chosen (a single clip plays).
  const int i = engine().random.range(0, static_cast<int>(allAnimationClips.size()) - 1);
  anim->play(allAnimationClips[static_cast<size_t>(i)]);
}

void ActionCamera::resetControls() {
  if (auto* input = mInputControlScript.get()) input->resetAllControls();
}

}  // namespace game

OUTPOST_COMPONENT(game::ActionCamera)
