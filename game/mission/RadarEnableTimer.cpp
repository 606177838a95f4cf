/*
 * Schedules one delayed call at start, which enables the referenced radar.
 */
#include "game/mission/RadarEnableTimer.h"

namespace game {

void RadarEnableTimer::describe(engine::ClassBuilder<RadarEnableTimer>& c) {
  c.field("m_RadarScript", &RadarEnableTimer::m_RadarScript).field("delay", &RadarEnableTimer::delay);
  // start() passes this same name to invoke(), so the strings must match.
  c.method("showRadar", &RadarEnableTimer::showRadar);
}

void RadarEnableTimer::start() { invoke("showRadar", delay); }

void RadarEnableTimer::showRadar() {
  if (m_RadarScript) m_RadarScript->setEnabled(true);
}

}  // namespace game

OUTPOST_COMPONENT(game::RadarEnableTimer)
