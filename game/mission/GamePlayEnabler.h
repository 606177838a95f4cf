// Ends the mission's entry cut-scene `delay` seconds after it first becomes active.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace game {

class MissionManager;

class GamePlayEnabler : public engine::Component {
 public:
  engine::Ref<MissionManager> mManger;  // the mission controller
  float delay = 6;                      // seconds of game time

  static void describe(engine::ClassBuilder<GamePlayEnabler>& c);
  void start() override;
  void enableGamePlay();
};

}  // namespace game
