// Where the ad networks meet the engine's frame: their callbacks are delivered between frames.
#pragma once

namespace engine {
class Engine;
}

namespace adnetworks {

// Delivers the networks' queued callbacks once per frame of `engine`, between frames (before
// input and before any component's step of the frame). Attach each running engine once.
void attachToEngine(engine::Engine& engine);

}  // namespace adnetworks
