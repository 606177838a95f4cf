/*
 * Takes its own object out of its parent when it starts.
 */
#include "game/mission/PlayerDeathCamera.h"

#include "engine/scene/SceneObject.h"

namespace game {

void PlayerDeathCamera::start() { object().setParent(nullptr, true); }

}  // namespace game

OUTPOST_COMPONENT(game::PlayerDeathCamera)
