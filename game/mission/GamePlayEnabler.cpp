/*
 * Queues one delayed call at start, which tells the mission manager to leave the entry cut-scene.
 */
#include "game/mission/GamePlayEnabler.h"

#include "game/mission/MissionManager.h"

namespace game {

void GamePlayEnabler::describe(engine::ClassBuilder<GamePlayEnabler>& c) {
  c.field("mManger", &GamePlayEnabler::mManger).field("delay", &GamePlayEnabler::delay);
  // start() passes this same string to invoke, so the two must be changed together.
  c.method("enableGamePlay", &GamePlayEnabler::enableGamePlay);
}

void GamePlayEnabler::start() { invoke("enableGamePlay", delay); }

void GamePlayEnabler::enableGamePlay() {
  if (auto* m = mManger.get()) m->disableEntrySceneObjects();
}

}  // namespace game

OUTPOST_COMPONENT(game::GamePlayEnabler)
