/*
 * Draws the minimap texture as a square in the screen corner during the GUI pass, on repaint
 * events only.
 */
#include "game/mission/MinimapDisplay.h"

#include "engine/render/Gui.h"
#include "engine/scene/Engine.h"

namespace game {

void MinimapDisplay::describe(engine::ClassBuilder<MinimapDisplay>& c) {
  c.field("minimapTexture", &MinimapDisplay::minimapTexture).field("minimapMaterial", &MinimapDisplay::minimapMaterial);
}

void MinimapDisplay::onGUI() {
  auto& gui = engine().gui();
  if (gui.event() != engine::GuiEvent::Repaint) return;
  // Both sides come from the width, so the map stays square on any aspect ratio: a 1920 pixel wide
  // screen gives 384.
  const float side = 0.2f * static_cast<float>(engine().screenWidth);
  gui.drawTexture({0, 0, side, side}, minimapTexture, minimapMaterial);
}

}  // namespace game

OUTPOST_COMPONENT(game::MinimapDisplay)
