// Switches the radar on a few seconds after the mission starts (the radar component starts
// switched off in the scene).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/mission/RadarSystemNew.h"

namespace game {

class RadarEnableTimer : public engine::Component {
 public:
  engine::Ref<RadarSystemNew> m_RadarScript;  // the radar to switch on
  float delay = 2;                            // seconds after first active

  static void describe(engine::ClassBuilder<RadarEnableTimer>& c);
  void start() override;
  void showRadar();
};

}  // namespace game
