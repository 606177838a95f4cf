// Two small operations for controls: the host's interstitial hook, and the second scene of
// the build.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class GG : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<GG>& c);
  void gg();
  void hh();
};

}  // namespace game
