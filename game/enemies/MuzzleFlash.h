// The flash copied in at every enemy shot: it takes its material's tint and fades it out.
#pragma once

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

namespace game {

class MuzzleFlash : public engine::Component {
 public:
  engine::Color muzzleFlashColor{1, 1, 1, 0};  // current tint; replaced at start by the material's
  float reductionRate = 1;                     // alpha per second
  static void describe(engine::ClassBuilder<MuzzleFlash>& c);
  void start() override;
  void update() override;

 private:
  engine::Ref<engine::MeshRenderer> renderer_;
};

}  // namespace game
