// The settings panel's music switch: shows and flips "GameMusic" through the picture on its own
// UI image.
#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace game {

class MusicButton : public engine::Component {
 public:
  std::string musicOnImage;   // picture while "GameMusic" is 1
  std::string musicOffImage;  // picture while it is 0

  static void describe(engine::ClassBuilder<MusicButton>& c);
  void start() override;
  void onMyClick();  // bound to the switch
};

}  // namespace game
