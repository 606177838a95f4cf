/*
 * Switches the lamp object once for each new flashlight press and plays the switch sound, for on
 * and off alike.
 */
#include "kits/fps/Flashlight.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "kits/fps/KitSound.h"
#include "kits/fps/PlayerInput.h"

namespace kits::fps {

void Flashlight::describe(engine::ClassBuilder<Flashlight>& c) {
  c.field("lamp", &Flashlight::lamp).field("switchSound", &Flashlight::switchSound);
  c.method("toggle", &Flashlight::toggle);
}

void Flashlight::start() {
  input_ = PlayerInput::of(object());
  if (!lamp) engine::log::warning("Flashlight on '" + object().name + "': no lamp to switch");
}

// Reads the lamp's own active flag, the same one toggle() flips.
bool Flashlight::isOn() const { return lamp && lamp->activeSelf(); }

void Flashlight::toggle() {
  if (!lamp) return;
  lamp->setActive(!lamp->activeSelf());
  sound::play(getComponent<engine::AudioSource>(), switchSound);
}

void Flashlight::update() {
  const PlayerInput* in = input_.get();
  if (!in) return;
  // Compares with the previous frame's press, so holding the button does not flicker the lamp.
  if (in->flashlightPress && !pressWas_) toggle();
  pressWas_ = in->flashlightPress;
}

}  // namespace kits::fps

OUTPOST_COMPONENT_AS(kits::fps::Flashlight, "Flashlight")
