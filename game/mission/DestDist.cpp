/*
 * Measures the player's distance to this marker every frame and, once inside the radius, tells the
 * mission manager to start the villain encounter and turns its own object off.
 */
#include "game/mission/DestDist.h"

#include "engine/scene/SceneObject.h"
#include "game/mission/MissionManager.h"

#include <glm/geometric.hpp>

namespace game {

void DestDist::describe(engine::ClassBuilder<DestDist>& c) {
  c.field("playerObj", &DestDist::playerObj).field("mManager", &DestDist::mManager).field("distance", &DestDist::distance);
  c.method("onReachingDestination", &DestDist::onReachingDestination);
}

void DestDist::update() {
  auto* player = playerObj.get();
  if (!player) return;
  if (glm::distance(transform().position(), player->transform.position()) < distance) {
    onReachingDestination();
    // Runs even if no manager is set, so the marker then goes off without starting anything.
    object().setActive(false);
  }
}

void DestDist::onReachingDestination() {
  if (auto* m = mManager.get()) m->enableVillainFightObjects();
}

}  // namespace game

OUTPOST_COMPONENT(game::DestDist)
