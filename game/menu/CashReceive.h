// The rewarded-cash watcher: credits 10,000 when a rewarded video was watched to the end and
// shows a message for the other outcomes.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Ui.h"
#include "game/core/StoredCash.h"
#include "game/menu/MenuManager_2.h"

namespace game {

class CashReceive : public engine::Component {
 public:
  engine::Ref<MenuManager_2> m_ManagerScript;
  bool checkForReward = true;  // waiting for an outcome
  engine::Ref<engine::Text> rewardStatusText;

  static constexpr int kVideoReward = kVideoCashReward;

  static void describe(engine::ClassBuilder<CashReceive>& c);
  void onEnable() override;
  void onDisable() override;
  void update() override;
};

}  // namespace game
