/*
 * Connects three villains' animation controllers to the firing loop of EnemyGun. Its update asks
 * carrierState for the current state as a plain int and compares that with the table handed to the
 * constructor, so a gun's table and its carrierState must use the same animation enum. None of the
 * three overrides shotHurts, so a shot that passes the Playing test also asks the mission to hurt
 * the player.
 */
#include "game/enemies/MuzzleFlashControl_Viillain.h"

namespace game {
namespace {
using H = HackerAnimation::hackerAnimation;
using W = WarriorAnimation::warriorAnimation;
using S = SteelAnimation::steelAnimation;
// GunTable keeps only a span over these values, so the arrays must live as long as the tables; at
// namespace scope they last for the whole program.
constexpr int kHackerRearm[] = {int(H::Aim), int(H::StrafeLeft), int(H::StrafeRight)};
constexpr int kWarriorRearm[] = {int(W::Aim)};
constexpr int kSteelRearm[] = {int(S::Aim)};
}  // namespace

// The values fill GunTable by position: switchOffAt, firesAt, rearmAt, onlyWhilePlaying. The first
// two are both plain ints, so swapping them would still compile.
const GunTable MuzzleFlashControl_Viillain1::table{int(H::Die), int(H::Shoot), kHackerRearm, true};
const GunTable MuzzleFlashControl_Viillain2::table{int(W::Die), int(W::Shoot), kWarriorRearm, true};
const GunTable MuzzleFlashControl_Viillain3::table{int(S::Die), int(S::Shoot), kSteelRearm, true};

void MuzzleFlashControl_Viillain1::describe(engine::ClassBuilder<MuzzleFlashControl_Viillain1>& c) {
  c.field("m_animationComponent", &MuzzleFlashControl_Viillain1::m_animationComponent);
  c.inherit<EnemyGun>();
}
OUTPOST_COMPONENT(MuzzleFlashControl_Viillain1)

int MuzzleFlashControl_Viillain1::carrierState() const {
  const HackerAnimation* a = m_animationComponent.get();
  // On -1 EnemyGun::update returns before it compares any state, so a gun without its controller
  // neither fires nor switches itself off.
  return a ? int(a->hackerCurrentAnimationState) : -1;
}

void MuzzleFlashControl_Viillain2::describe(engine::ClassBuilder<MuzzleFlashControl_Viillain2>& c) {
  c.field("m_animationComponent", &MuzzleFlashControl_Viillain2::m_animationComponent);
  c.inherit<EnemyGun>();
}
OUTPOST_COMPONENT(MuzzleFlashControl_Viillain2)

int MuzzleFlashControl_Viillain2::carrierState() const {
  const WarriorAnimation* a = m_animationComponent.get();
  return a ? int(a->warriorCurrentAnimationState) : -1;
}

void MuzzleFlashControl_Viillain3::describe(engine::ClassBuilder<MuzzleFlashControl_Viillain3>& c) {
  c.field("m_animationComponent", &MuzzleFlashControl_Viillain3::m_animationComponent);
  c.inherit<EnemyGun>();
}
OUTPOST_COMPONENT(MuzzleFlashControl_Viillain3)

int MuzzleFlashControl_Viillain3::carrierState() const {
  const SteelAnimation* a = m_animationComponent.get();
  return a ? int(a->steelCurrentAnimationState) : -1;
}

}  // namespace game
