#include "kits/fps/Crosshair.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Ui.h"
#include "kits/fps/PlayerInput.h"
#include "kits/fps/WeaponPickup.h"

namespace kits::fps {

void Crosshair::describe(engine::ClassBuilder<Crosshair>& c) {
  c.field("playerObj", &Crosshair::playerObj)
      .field("aimSprite", &Crosshair::aimSprite)
      .field("pickupSprite", &Crosshair::pickupSprite);
}

void Crosshair::start() {
  if (!playerObj) {
    engine::SceneObject* p = PlayerInput::playerOf(object());
    playerObj = p ? p : &object().root();
  }
  input_ = playerObj->getComponent<PlayerInput>();
  image_ = getComponent<engine::Image>();
  if (!image_) engine::log::warning("Crosshair on '" + object().name + "': no Image to show the crosshair in");
}

void Crosshair::update() {
  engine::SceneObject* player = playerObj.get();
  if (!player) return;
  WeaponPickup* near = WeaponPickup::nearest(engine(), player->transform.position());
  inReach_ = near;
  if (engine::Image* img = image_.get()) {
    const std::string& want = near ? pickupSprite : aimSprite;
    if (img->sprite != want) img->sprite = want;
  }
  const PlayerInput* in = input_.get();
  const bool use = in && in->usePress;
  if (use && !useWas_ && near) near->pickUp(*player);
  useWas_ = use;
}

}  // namespace kits::fps

OUTPOST_COMPONENT_AS(kits::fps::Crosshair, "Crosshair")
