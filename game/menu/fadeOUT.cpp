/*
 * GUI passes move alpha along fadeDir and draw the texture at that opacity. fadeIn and fadeOut
 * only turn the direction, so a fade reverses from where it stands.
 */
#include "game/menu/fadeOUT.h"

#include "engine/render/Gui.h"
#include "engine/scene/Engine.h"

#include <algorithm>

namespace game {

void fadeOUT::describe(engine::ClassBuilder<fadeOUT>& c) {
  c.field("fadeOutTexture", &fadeOUT::fadeOutTexture).field("fadeSpeed", &fadeOUT::fadeSpeed);
  c.method("fadeIn", &fadeOUT::fadeIn).method("fadeOut", &fadeOUT::fadeOut);
}

void fadeOUT::onEnable() {
  alpha = 1;
  fadeDir = -1;
}

// Runs after the first enable only: the first activation starts clear and darkens.
void fadeOUT::start() {
  alpha = 0;
  fadeDir = 1;
}

void fadeOUT::onGUI() {
  auto& gui = engine().gui();
  gui.depth = drawDepth;
  // At fadeSpeed 0.3 a deltaTime of 0.1 moves alpha by 0.03, and the clamp holds it at 0 or 1 once
  // there.
  alpha = std::clamp(alpha + static_cast<float>(fadeDir) * fadeSpeed * engine().time.deltaTime, 0.0f, 1.0f);
  gui.color.a = alpha;
  gui.drawTexture({0, 0, static_cast<float>(engine().screenWidth), static_cast<float>(engine().screenHeight)},
                  fadeOutTexture);
}

}  // namespace game

OUTPOST_COMPONENT(game::fadeOUT)
