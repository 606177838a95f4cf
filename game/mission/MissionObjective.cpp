#include "game/mission/MissionObjective.h"

#include "engine/scene/SceneObject.h"
#include "game/mission/MissionManager.h"

#include <cmath>

namespace game {

std::string objectiveText(int enemiesLeft, bool markerShown, bool villainOn, const std::string& villainName,
                          float markerMetres) {
  if (villainOn) return "Defeat " + villainName;
  if (markerShown)
    return markerMetres >= 0 ? "Reach the marker: " + std::to_string(static_cast<int>(markerMetres + 0.5f)) + " m"
                             : "Reach the marker";
  if (enemiesLeft > 0) return "Kill the guards: " + std::to_string(enemiesLeft) + " left";
  return "";
}

void MissionObjective::describe(engine::ClassBuilder<MissionObjective>& c) {
  c.field("mission", &MissionObjective::mission)
      .field("label", &MissionObjective::label)
      .field("villainName", &MissionObjective::villainName);
}

void MissionObjective::update() {
  engine::Text* text = label.get();
  const MissionManager* m = mission.get();
  if (!text || !m) return;
  const bool marker = m->destinationPoint && m->destinationPoint->activeInHierarchy();
  const bool villain = m->hasVillain == MissionManager::Villain::Yes && m->villain && m->villain->activeInHierarchy();
  float metres = -1;
  if (marker && m->fps_player) {
    const glm::vec3 d = m->destinationPoint->transform.position() - m->fps_player->transform.position();
    metres = std::sqrt(d.x * d.x + d.z * d.z);  // along the ground
  }
  std::string want = objectiveText(m->totalEnemies, marker, villain, villainName, metres);
  if (text->text != want) text->text = std::move(want);
}

}  // namespace game

OUTPOST_COMPONENT(game::MissionObjective)
