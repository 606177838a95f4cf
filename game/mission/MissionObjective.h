// The current objective on the mission HUD ("Kill the guards: 3 left", "Reach the marker",
// "Defeat the Hacker"), read every frame from the mission controller's own counters and objects,
// so that it is never out of step with what the mission waits for.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Ui.h"

#include <string>

namespace game {

class MissionManager;

// The objective for a mission's counters: soldiers left, whether the goal marker shows (and how
// far it is, in metres; below 0 unknown), whether the villain fight is on. Empty once nothing is
// left to do (the mission is ending).
[[nodiscard]] std::string objectiveText(int enemiesLeft, bool markerShown, bool villainOn,
                                        const std::string& villainName, float markerMetres = -1);
// The same written into `out`, which allocates nothing once it has held the longest objective.
void objectiveText(std::string& out, int enemiesLeft, bool markerShown, bool villainOn, const std::string& villainName,
                   float markerMetres = -1);

class MissionObjective : public engine::Component {
 public:
  engine::Ref<MissionManager> mission;   // scene data: the mission controller
  engine::Ref<engine::Text> label;       // scene data: where the objective is written
  std::string villainName = "the villain";  // scene data: the villain as the objective names him ("the Hacker")

  static void describe(engine::ClassBuilder<MissionObjective>& c);
  void update() override;

 private:
  std::string want_;  // this frame's objective, kept for the next (the HUD asks every frame)
};

}  // namespace game
