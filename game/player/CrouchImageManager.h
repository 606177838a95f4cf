// On the crouch button: its picture shows what the next press does (crouch, or stand up).
#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace game {

class CrouchImageManager : public engine::Component {
 public:
  std::string crouchImage;  // shown when the next press crouches
  std::string standImage;   // shown when the next press stands up

  static void describe(engine::ClassBuilder<CrouchImageManager>& c);
  void changeButtonImage();  // the button's press, next to InputControl.crouch

 private:
  bool isCrouched = false;
};

}  // namespace game
