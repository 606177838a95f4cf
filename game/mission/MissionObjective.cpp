/*
 * Turns the mission's state into one line of HUD text. Each frame update() gathers that state,
 * objectiveText() picks a single phrase by fixed priority (villain, then marker, then guards), and
 * the label takes it if it differs from what is shown.
 */
#include "game/mission/MissionObjective.h"

#include "engine/scene/SceneObject.h"
#include "game/mission/MissionManager.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace game {

void objectiveText(std::string& out, int enemiesLeft, bool markerShown, bool villainOn, const std::string& villainName,
                   float markerMetres) {
  char number[16];
  // The view points into number, so it must be appended before the next call overwrites it. Both
  // uses pass an int, at most 11 characters with its sign, so 16 are enough.
  auto count = [&](long n) {
    return std::string_view(number, static_cast<size_t>(std::to_chars(number, number + sizeof number, n).ptr - number));
  };
  out.clear();
  if (villainOn) {
    out.append("Defeat ").append(villainName);
  } else if (markerShown) {
    out.append("Reach the marker");
    // Adding 0.5 before the cast rounds to the nearest metre: 12.6 becomes 13.1 and prints 13.
    if (markerMetres >= 0) out.append(": ").append(count(static_cast<int>(markerMetres + 0.5f))).append(" m");
  } else if (enemiesLeft > 0) {
    out.append("Kill the guards: ").append(count(enemiesLeft)).append(" left");
  }
}

std::string objectiveText(int enemiesLeft, bool markerShown, bool villainOn, const std::string& villainName,
                          float markerMetres) {
  std::string out;
  objectiveText(out, enemiesLeft, markerShown, villainOn, villainName, markerMetres);
  return out;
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
    // Height is left out, so a marker 3 m across, 4 m ahead and a floor up reads 5 m.
    metres = std::sqrt(d.x * d.x + d.z * d.z);  // along the ground
  }
  objectiveText(want_, m->totalEnemies, marker, villain, villainName, metres);
  if (text->text != want_) text->text = want_;
}

}  // namespace game

OUTPOST_COMPONENT(game::MissionObjective)
