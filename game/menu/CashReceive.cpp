#include "game/menu/CashReceive.h"

#include "engine/core/Settings.h"
#include "game/core/StoredCash.h"

namespace game {

void CashReceive::describe(engine::ClassBuilder<CashReceive>& c) {
  c.field("m_ManagerScript", &CashReceive::m_ManagerScript)
      .field("checkForReward", &CashReceive::checkForReward)
      .field("rewardStatusText", &CashReceive::rewardStatusText);
}

void CashReceive::onEnable() { checkForReward = true; }

void CashReceive::update() {
  if (!checkForReward) return;
  auto say = [this](const char* text) {
    if (rewardStatusText) rewardStatusText->text = text;
  };
  switch (engine::settings().getInt("RewardedVideoStatus", 0)) {
    case 1:
      addStoredCash(kVideoReward);
      if (m_ManagerScript) m_ManagerScript->onCashRewarded();
      checkForReward = false;
      break;
    case 0: say(" "); break;
    case 2: say("Video Skipped! Watch Full Video."); break;
    case 3: say("Unable To Play! Try Again."); break;
    case 4: say("Failed To Load! Try Again."); break;
    default: break;
  }
}

}  // namespace game

OUTPOST_COMPONENT(game::CashReceive)
