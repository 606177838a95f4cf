/*
 * Turns this object's own enable and disable events into delayed calls that switch another object.
 * The flags choose which calls are scheduled, and the target is touched only when a call runs.
 */
#include "game/player/ConditionalControl.h"

#include "engine/scene/SceneObject.h"

namespace game {

void ConditionalControl::describe(engine::ClassBuilder<ConditionalControl>& c) {
  c.field("otherObject", &ConditionalControl::otherObject)
      .field("activateOtherOnEnable", &ConditionalControl::activateOtherOnEnable)
      .field("deactivateOtherOnEnable", &ConditionalControl::deactivateOtherOnEnable)
      .field("delayForOnEnable", &ConditionalControl::delayForOnEnable)
      .field("activateOtherOnDisable", &ConditionalControl::activateOtherOnDisable)
      .field("deactivateOtherOnDisable", &ConditionalControl::deactivateOtherOnDisable)
      .field("delayForOnDisable", &ConditionalControl::delayForOnDisable);
  // These names are the ones passed to invoke() below, so the strings must match.
  c.method("activateOtherObject", &ConditionalControl::activateOtherObject)
      .method("deactivateOtherObject", &ConditionalControl::deactivateOtherObject);
}

void ConditionalControl::onEnable() {
  if (activateOtherOnEnable) invoke("activateOtherObject", delayForOnEnable);
  if (deactivateOtherOnEnable) invoke("deactivateOtherObject", delayForOnEnable);
}

// Delayed calls still run while this object is off.
void ConditionalControl::onDisable() {
  // Calls already scheduled by onEnable() are not cancelled here: with a delay of 5 seconds there,
  // switching this object off after 1 still lets the other change at 5.
  if (activateOtherOnDisable) invoke("activateOtherObject", delayForOnDisable);
  if (deactivateOtherOnDisable) invoke("deactivateOtherObject", delayForOnDisable);
}

void ConditionalControl::activateOtherObject() {
  // Tested when the delayed call runs, as the reference may be empty by then.
  if (otherObject) otherObject->setActive(true);
}

void ConditionalControl::deactivateOtherObject() {
  if (otherObject) otherObject->setActive(false);
}

}  // namespace game

OUTPOST_COMPONENT(game::ConditionalControl)
