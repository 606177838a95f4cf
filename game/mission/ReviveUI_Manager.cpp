/*
 * Polls the stored video status while checkForReward is set, and either changes the message or
 * revives the player. onEnable() arms the polling and a completed video ends it. The other
 * outcomes leave it running, so a later attempt is still noticed.
 */
#include "game/mission/ReviveUI_Manager.h"

#include "game/mission/MissionManager.h"
#include "game/core/StoredKeys.h"

namespace game {

void ReviveUI_Manager::describe(engine::ClassBuilder<ReviveUI_Manager>& c) {
  c.field("m_ManagerScript", &ReviveUI_Manager::m_ManagerScript)
      .field("befRevInnerText", &ReviveUI_Manager::befRevInnerText)
      .field("checkForReward", &ReviveUI_Manager::checkForReward);
}

void ReviveUI_Manager::onEnable() { checkForReward = true; }

void ReviveUI_Manager::update() {
  if (!checkForReward) return;
  switch (const RewardedVideoStatus status = storedVideoStatus()) {
    case RewardedVideoStatus::Idle: say("You Are Dying. Watch Video To Gain An Extra Life."); break;
    case RewardedVideoStatus::Completed:
      if (auto* m = m_ManagerScript.get()) m->onSuccessfulRevive(500);
      // Without this the revive would repeat every frame for as long as the status stays
      // Completed.
      checkForReward = false;
      break;
    case RewardedVideoStatus::Skipped:
    case RewardedVideoStatus::FailedToShow:
    case RewardedVideoStatus::NotReady: say(videoRetryText(status)); break;
    default: break;
  }
}

void ReviveUI_Manager::say(std::string_view text) {
  // Polled every frame: write only on change, so a steady screen allocates nothing.
  if (auto* t = befRevInnerText.get(); t && t->text != text) t->text = text;
}

}  // namespace game

OUTPOST_COMPONENT(game::ReviveUI_Manager)
