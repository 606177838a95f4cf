// What both navigation back ends (Recast/Detour here, recast-navigation in the browser build)
// share: the checks of the level they are given and the rules for an agent's settings.
#pragma once

#include "engine/nav/NavWorld.h"

namespace engine::nav_detail {

// True when the level can be cut into a mesh; otherwise one log line says why.
[[nodiscard]] bool checkLevel(const LevelGeometry& level);

// The settings an agent takes when asked for `wanted`: no negative speeds or distances, the
// radius within what the crowd plans for, and what is not a number left as it was.
[[nodiscard]] AgentParams clampedParams(const AgentParams& wanted, const AgentParams& current, float maxAgentRadius);

}  // namespace engine::nav_detail
