// The first-run step: clears a stale store-opening request at every start, and writes the
// first-run values once per store.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class PrefsInitializer : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<PrefsInitializer>&) {}
  void awake() override;
};

}  // namespace game
