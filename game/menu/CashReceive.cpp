#include "game/menu/CashReceive.h"

#include "engine/core/Settings.h"
#include "game/core/StoredCash.h"
#include "game/core/StoredKeys.h"

namespace game {

void CashReceive::describe(engine::ClassBuilder<CashReceive>& c) {
  c.field("m_ManagerScript", &CashReceive::m_ManagerScript)
      .field("checkForReward", &CashReceive::checkForReward)
      .field("rewardStatusText", &CashReceive::rewardStatusText);
}

// While the watcher waits, a finished video is cash due even if the game dies before the
// next frame credits it (paid at the next start).
void CashReceive::onEnable() {
  checkForReward = true;
  keys::CashVideoWatch.write(1);
}

void CashReceive::onDisable() {
  if (checkForReward) keys::CashVideoWatch.write(0);
}

void CashReceive::update() {
  if (!checkForReward) return;
  auto say = [this](std::string_view text) {
    if (rewardStatusText) rewardStatusText->text = text;
  };
  switch (const RewardedVideoStatus status = storedVideoStatus()) {
    case RewardedVideoStatus::Completed: {
      // The credit and the status reset are one commit: paid exactly once, even across a crash.
      engine::Settings::Transaction credit(engine::settings());
      addStoredCash(kVideoReward);
      keys::CashVideoWatch.write(0);
      if (m_ManagerScript) m_ManagerScript->onCashRewarded();
      checkForReward = false;
      break;
    }
    case RewardedVideoStatus::Idle: say(" "); break;
    case RewardedVideoStatus::Skipped:
    case RewardedVideoStatus::FailedToShow:
    case RewardedVideoStatus::NotReady: say(videoRetryText(status)); break;
    default: break;
  }
}

}  // namespace game

OUTPOST_COMPONENT(game::CashReceive)
