/*
 * Binds the shared switch logic in setting_switch to the "GameMusic" key and this button's two
 * pictures. The image is looked up on each call, and no state is kept here.
 */
#include "game/core/MusicButton.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Ui.h"
#include "game/core/SettingSwitch.h"

namespace game {

void MusicButton::describe(engine::ClassBuilder<MusicButton>& c) {
  c.field("musicOnImage", &MusicButton::musicOnImage).field("musicOffImage", &MusicButton::musicOffImage);
  c.method("onMyClick", &MusicButton::onMyClick);
}

void MusicButton::start() {
  setting_switch::show(getComponent<engine::Image>(), "GameMusic", musicOnImage, musicOffImage);
}

// Flips the stored value even if the object has no image.
void MusicButton::onMyClick() {
  setting_switch::toggle(getComponent<engine::Image>(), "GameMusic", musicOnImage, musicOffImage);
}

}  // namespace game

OUTPOST_COMPONENT(game::MusicButton)
