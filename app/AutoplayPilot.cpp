#include "app/AutoplayPilot.h"

#include "engine/scene/Engine.h"
#include "game/mission/MissionManager.h"

namespace outpost::app {

AutoplayPilot::AutoplayPilot(engine::Engine& engine, uint32_t seed) : engine_(engine), seed_(seed) {}

void AutoplayPilot::reset() {}
void AutoplayPilot::releaseAll() {}
void AutoplayPilot::play(game::MissionManager& /*mission*/) {}

}  // namespace outpost::app
