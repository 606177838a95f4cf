/*
 * Binds the shared switch logic in setting_switch to the "GameSound" key and this button's two
 * pictures. The image is looked up on each call, and no state is kept here.
 */
#include "game/core/SoundButton.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Ui.h"
#include "game/core/SettingSwitch.h"

namespace game {

void SoundButton::describe(engine::ClassBuilder<SoundButton>& c) {
  c.field("soundOnImage", &SoundButton::soundOnImage).field("soundOffImage", &SoundButton::soundOffImage);
  c.method("onMyClick", &SoundButton::onMyClick);
}

void SoundButton::start() {
  setting_switch::show(getComponent<engine::Image>(), "GameSound", soundOnImage, soundOffImage);
}

// Flips the stored value even if the object has no image.
void SoundButton::onMyClick() {
  setting_switch::toggle(getComponent<engine::Image>(), "GameSound", soundOnImage, soundOffImage);
}

}  // namespace game

OUTPOST_COMPONENT(game::SoundButton)
