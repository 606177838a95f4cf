/*
 * destroyTime is handed to the engine's delayed destroy once, at start, so no countdown runs here.
 */
#include "game/enemies/TimedDestroy.h"

#include "engine/scene/Engine.h"

namespace game {

void TimedDestroy::describe(engine::ClassBuilder<TimedDestroy>& c) {
  c.field("destroyTime", &TimedDestroy::destroyTime);
}
OUTPOST_COMPONENT(TimedDestroy)

void TimedDestroy::start() { engine().destroy(object(), destroyTime); }

}  // namespace game
