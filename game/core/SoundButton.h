// The settings panel's sound switch: shows and flips "GameSound" through the picture on its own
// UI image.
#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace game {

class SoundButton : public engine::Component {
 public:
  std::string soundOnImage;   // picture while "GameSound" is 1
  std::string soundOffImage;  // picture while it is 0

  static void describe(engine::ClassBuilder<SoundButton>& c);
  void start() override;
  void onMyClick();  // bound to the switch
};

}  // namespace game
