/*
 * At start, passes the stand-up request to each listed civilian, skipping references that yield no
 * component.
 */
#include "game/enemies/CivilianStandAnim.h"

namespace game {

void CivilianStandAnim::describe(engine::ClassBuilder<CivilianStandAnim>& c) {
  c.field("civAnim", &CivilianStandAnim::civAnim);
  c.method("playIdleAnim", &CivilianStandAnim::playIdleAnim);
}
OUTPOST_COMPONENT(CivilianStandAnim)

void CivilianStandAnim::playIdleAnim() {
  for (auto& c : civAnim)
    if (auto* civ = c.get()) civ->playIdleAnim();
}

}  // namespace game
