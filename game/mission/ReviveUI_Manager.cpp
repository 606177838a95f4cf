#include "game/mission/ReviveUI_Manager.h"

#include "engine/core/Settings.h"
#include "game/mission/MissionManager.h"

namespace game {

void ReviveUI_Manager::describe(engine::ClassBuilder<ReviveUI_Manager>& c) {
  c.field("m_ManagerScript", &ReviveUI_Manager::m_ManagerScript)
      .field("befRevInnerText", &ReviveUI_Manager::befRevInnerText)
      .field("checkForReward", &ReviveUI_Manager::checkForReward);
}

void ReviveUI_Manager::onEnable() { checkForReward = true; }

void ReviveUI_Manager::update() {
  if (!checkForReward) return;
  switch (engine::settings().getInt("RewardedVideoStatus", 0)) {
    case 0: say("You Are Dying. Watch Video To Gain An Extra Life."); break;
    case 1:
      if (auto* m = m_ManagerScript.get()) m->onSuccessfulRevive(500);
      checkForReward = false;
      break;
    case 2: say("Video Skipped! Watch Full Video."); break;
    case 3: say("Unable To Play! Try Again."); break;
    case 4: say("Failed To Load! Try Again."); break;
    default: break;
  }
}

void ReviveUI_Manager::say(const char* text) {
  // Polled every frame: write only on change, so a steady screen allocates nothing.
  if (auto* t = befRevInnerText.get(); t && t->text != text) t->text = text;
}

}  // namespace game

OUTPOST_COMPONENT(game::ReviveUI_Manager)
