/*
 * Forwards pause and resume to two path movers, skipping one whose reference is null. Pausing acts
 * at once, while resuming goes through a delayed call by name.
 */
#include "game/mission/Mission1MoverPause.h"

#include "kits/waypoints/PathMover.h"

namespace game {

void Mission1MoverPause::describe(engine::ClassBuilder<Mission1MoverPause>& c) {
  c.field("playerMoverScript", &Mission1MoverPause::playerMoverScript)
      .field("heliMoverScript", &Mission1MoverPause::heliMoverScript);
  c.method("disable_mover", &Mission1MoverPause::disable_mover)
      .method("enable_mover", &Mission1MoverPause::enable_mover)
      .method("enableMove", &Mission1MoverPause::enableMove);
}

void Mission1MoverPause::disable_mover() {
  if (auto* m = playerMoverScript.get()) m->pause();
  if (auto* m = heliMoverScript.get()) m->pause();
}

// Only queues the resume: movers that disable_mover paused stay paused until the delayed call
// reaches enableMove.
void Mission1MoverPause::enable_mover() { invoke("enableMove", 0); }

void Mission1MoverPause::enableMove() {
  if (auto* m = playerMoverScript.get()) m->resume();
  if (auto* m = heliMoverScript.get()) m->resume();
}

}  // namespace game

OUTPOST_COMPONENT(game::Mission1MoverPause)
