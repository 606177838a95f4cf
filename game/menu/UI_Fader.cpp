/*
 * Waits out fadeDelay through a scheduled call, then switches the animator on and, frame by frame,
 * sets its speed while the chosen fade state is the current one.
 */
#include "game/menu/UI_Fader.h"

namespace game {

void UI_Fader::describe(engine::ClassBuilder<UI_Fader>& c) {
  c.field("fade", &UI_Fader::fade, {{"In", 0}, {"Out", 1}})
      .field("m_animator", &UI_Fader::m_animator)
      .field("fadingSpeed", &UI_Fader::fadingSpeed)
      .field("fadeDelay", &UI_Fader::fadeDelay);
  c.method("enableFade", &UI_Fader::enableFade);
}

// Each enable restarts the delay (the first activation schedules from both steps).
void UI_Fader::onEnable() { invoke("enableFade", fadeDelay); }

void UI_Fader::start() {
  invoke("enableFade", fadeDelay);
  setAnimationName();
}

void UI_Fader::enableFade() {
  canFade = true;
  if (m_animator) m_animator->setEnabled(true);
  // Worked out again here, so a fade direction changed during the delay still picks the matching
  // state.
  setAnimationName();
}

void UI_Fader::update() {
  if (!canFade || !m_animator) return;
  if (m_animator->currentStateName() == animationName) m_animator->speed = fadingSpeed;
}

}  // namespace game

OUTPOST_COMPONENT(game::UI_Fader)
