/*
 * Fades a flash by lowering the alpha of its material's tint: start copies the tint into
 * muzzleFlashColor, and update reduces that copy and writes it back until the alpha is 0.
 */
#include "game/enemies/MuzzleFlash.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

#include <algorithm>

namespace game {

void MuzzleFlash::describe(engine::ClassBuilder<MuzzleFlash>& c) {
  c.field("muzzleFlashColor", &MuzzleFlash::muzzleFlashColor).field("reductionRate", &MuzzleFlash::reductionRate);
}
OUTPOST_COMPONENT(MuzzleFlash)

void MuzzleFlash::start() {
  renderer_ = getComponent<engine::MeshRenderer>();
  if (!renderer_) {
    engine::log::warning("MuzzleFlash on '" + object().name + "': no MeshRenderer to fade");
    return;
  }
  muzzleFlashColor = renderer_->material().getColor(engine::kTintColor);
}

void MuzzleFlash::update() {
  if (muzzleFlashColor.a <= 0) return;
  auto* r = renderer_.get();
  if (!r) return;
  // Scaling by the frame time keeps the fade independent of the frame rate. The clamp stops the
  // last step at zero: 0.01 left minus 1 * 0.016 becomes 0, and the next update returns early.
  muzzleFlashColor.a = std::max(0.0f, muzzleFlashColor.a - reductionRate * engine().time.deltaTime);
  r->material().setColor(engine::kTintColor, muzzleFlashColor);
}

}  // namespace game
