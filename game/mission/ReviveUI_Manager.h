// The revive screen: while it is up it polls the rewarded-video status and revives the player
// once a video has been watched to the end; other outcomes only change its message.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Ui.h"

namespace game {

class MissionManager;

class ReviveUI_Manager : public engine::Component {
 public:
  engine::Ref<MissionManager> m_ManagerScript;
  engine::Ref<engine::Text> befRevInnerText;  // the screen's message line
  bool checkForReward = true;                 // still waiting; set again each time the screen shows

  static void describe(engine::ClassBuilder<ReviveUI_Manager>& c);
  void onEnable() override;
  void update() override;

 private:
  void say(std::string_view text);
};

}  // namespace game
