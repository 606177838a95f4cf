// Stands a group of civilians up when it first appears (each after its own random delay).
#pragma once

#include "engine/scene/Component.h"
#include "game/enemies/CivilianAnimation.h"

#include <vector>

namespace game {

class CivilianStandAnim : public engine::Component {
 public:
  std::vector<engine::Ref<CivilianAnimation>> civAnim;  // editor
  static void describe(engine::ClassBuilder<CivilianStandAnim>& c);
  void start() override { playIdleAnim(); }

 private:
  void playIdleAnim();
};

}  // namespace game
