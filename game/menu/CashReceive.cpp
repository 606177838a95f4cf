#include "game/menu/CashReceive.h"

#include "game/core/StoredCash.h"
#include "game/core/StoredKeys.h"

namespace game {

void CashReceive::describe(engine::ClassBuilder<CashReceive>& c) {
  c.field("m_ManagerScript", &CashReceive::m_ManagerScript)
      .field("checkForReward", &CashReceive::checkForReward)
      .field("rewardStatusText", &CashReceive::rewardStatusText);
}

void CashReceive::onEnable() { checkForReward = true; }

void CashReceive::update() {
  if (!checkForReward) return;
  auto say = [this](std::string_view text) {
    if (rewardStatusText) rewardStatusText->text = text;
  };
  switch (const RewardedVideoStatus status = storedVideoStatus()) {
    case RewardedVideoStatus::Completed:
      addStoredCash(kVideoReward);
      if (m_ManagerScript) m_ManagerScript->onCashRewarded();
      checkForReward = false;
      break;
    case RewardedVideoStatus::Idle: say(" "); break;
    case RewardedVideoStatus::Skipped:
    case RewardedVideoStatus::FailedToShow:
    case RewardedVideoStatus::NotReady: say(videoRetryText(status)); break;
    default: break;
  }
}

}  // namespace game

OUTPOST_COMPONENT(game::CashReceive)
