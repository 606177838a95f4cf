// Removes its object a fixed time after it first appears (copied flashes, sparks, trails).
#pragma once

#include "engine/scene/Component.h"

namespace game {

class TimedDestroy : public engine::Component {
 public:
  float destroyTime = 0;  // seconds; 0: at the end of the first frame
  static void describe(engine::ClassBuilder<TimedDestroy>& c);
  void start() override;
};

}  // namespace game
