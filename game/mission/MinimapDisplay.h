// Draws the rendered top-down view (a camera's render texture) into the top-left corner.
#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

#include <string>

namespace game {

class MinimapDisplay : public engine::Component {
 public:
  engine::Texture minimapTexture;  // the render texture the minimap camera draws into
  std::string minimapMaterial;     // material it is drawn with

  static void describe(engine::ClassBuilder<MinimapDisplay>& c);
  void onGUI() override;
};

}  // namespace game
