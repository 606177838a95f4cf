#include "game/enemies/MuzzleFlashControl.h"

#include "game/enemies/CharacterAnimation.h"
#include "game/enemies/Enemy.h"

#include "engine/core/Prefetch.h"

namespace game {
namespace {
using S = SoldierAnimation::soldierAnimation;
constexpr int kRearm[] = {static_cast<int>(S::Run), static_cast<int>(S::Aim)};
}  // namespace

const GunTable MuzzleFlashControl::table{static_cast<int>(S::Die), static_cast<int>(S::Shoot), kRearm, false};

void MuzzleFlashControl::describe(engine::ClassBuilder<MuzzleFlashControl>& c) {
  c.field("m_animationComponent", &MuzzleFlashControl::m_animationComponent);
  c.inherit<EnemyGun>();
  c.field("m_AI_Script", &MuzzleFlashControl::m_AI_Script);
}
OUTPOST_COMPONENT(MuzzleFlashControl)

// The gun's lines its step reads (its table and timing after the header, the carrier's
// reference at the end), then its carrier's animation controller.
void MuzzleFlashControl::aheadOfUpdate(int hop) const {
  if (hop == 0) {
    engine::prefetchLines(this, 96);
    engine::prefetchLines(&m_animationComponent, sizeof m_animationComponent);
  } else {
    m_animationComponent.prefetch(128);
  }
}

int MuzzleFlashControl::carrierState() const {
  const SoldierAnimation* a = m_animationComponent.get();
  return a ? static_cast<int>(a->soldierCurrentAnimationState) : -1;
}

bool MuzzleFlashControl::shotHurts() const {
  const Enemy* e = m_AI_Script.get();
  return e && e->isPlayerCompleteVisible;
}

}  // namespace game
