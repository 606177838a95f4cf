// One camera's own fog switch: while this camera renders, the global fog is on exactly when this
// component is enabled; afterwards the global switch is put back as it was, so every other
// camera sees it unchanged. Its render steps run even while it is switched off, since off is
// the "no fog here" setting.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class FogLayer : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<FogLayer>& c);
  void onPreRender(engine::Camera& camera) override;
  void onPostRender(engine::Camera& camera) override;

 private:
  bool revertFogState = false;  // the global switch before this camera rendered
};

}  // namespace game
