/*
 * Registers a system that pumps the engine's Simulation service between frames, which is when
 * queued ad callbacks run.
 */
#include "kits/adnetworks/EngineHook.h"

#include "engine/scene/Engine.h"
#include "kits/adnetworks/Simulation.h"

namespace adnetworks {

void attachToEngine(engine::Engine& engine) {
  engine.addSystem(engine::FramePhase::BetweenFrames, engine::system_order::kAdCallbacks,
                   [&engine] { engine.service<Simulation>().pump(); });
}

}  // namespace adnetworks
