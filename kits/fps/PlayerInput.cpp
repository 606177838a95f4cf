/*
 * Makes the player's input values reachable by name and by place in the scene. describe ties each
 * value to a name, so scene data and checks can get at it. The two lookups serve code that holds
 * some part of the player, such as a weapon or a camera: playerOf climbs from the given object
 * through its parents to the first one carrying a PlayerInput, and of takes the component from the
 * object found. Neither lookup stores its result, so each call walks the hierarchy again as it
 * stands at that moment.
 */
#include "kits/fps/PlayerInput.h"

#include "engine/scene/SceneObject.h"

namespace kits::fps {

// The strings match the member names one for one, and scene files depend on them, so renaming a
// member here means keeping its string or changing the data too. A new value needs its own entry
// in this chain as well as its declaration in the class.
void PlayerInput::describe(engine::ClassBuilder<PlayerInput>& c) {
  // Every value is visible to scene files and checks, though a frame overwrites most of them.
  c.field("fireHold", &PlayerInput::fireHold)
      .field("firePress", &PlayerInput::firePress)
      .field("reloadPress", &PlayerInput::reloadPress)
      .field("fireModePress", &PlayerInput::fireModePress)
      .field("jumpHold", &PlayerInput::jumpHold)
      .field("jumpPress", &PlayerInput::jumpPress)
      .field("crouchHold", &PlayerInput::crouchHold)
      .field("proneHold", &PlayerInput::proneHold)
      .field("sprintHold", &PlayerInput::sprintHold)
      .field("zoomHold", &PlayerInput::zoomHold)
      .field("zoomPress", &PlayerInput::zoomPress)
      .field("leanLeftHold", &PlayerInput::leanLeftHold)
      .field("leanRightHold", &PlayerInput::leanRightHold)
      .field("useHold", &PlayerInput::useHold)
      .field("usePress", &PlayerInput::usePress)
      .field("usePressUp", &PlayerInput::usePressUp)
      .field("toggleCameraHold", &PlayerInput::toggleCameraHold)
      .field("toggleCameraDown", &PlayerInput::toggleCameraDown)
      .field("grenadeHold", &PlayerInput::grenadeHold)
      .field("deadzonePress", &PlayerInput::deadzonePress)
      .field("meleePress", &PlayerInput::meleePress)
      .field("flashlightPress", &PlayerInput::flashlightPress)
      .field("holsterPress", &PlayerInput::holsterPress)
      .field("dropPress", &PlayerInput::dropPress)
      .field("bulletTimePress", &PlayerInput::bulletTimePress)
      .field("moveHold", &PlayerInput::moveHold)
      .field("movePress", &PlayerInput::movePress)
      .field("throwHold", &PlayerInput::throwHold)
      .field("helpPress", &PlayerInput::helpPress)
      .field("menuPress", &PlayerInput::menuPress)
      .field("pausePress", &PlayerInput::pausePress)
      .field("selectNextPress", &PlayerInput::selectNextPress)
      .field("selectPrevPress", &PlayerInput::selectPrevPress)
      .field("selectGrenPress", &PlayerInput::selectGrenPress)
      .field("selectWeap1Press", &PlayerInput::selectWeap1Press)
      .field("selectWeap2Press", &PlayerInput::selectWeap2Press)
      .field("selectWeap3Press", &PlayerInput::selectWeap3Press)
      .field("selectWeap4Press", &PlayerInput::selectWeap4Press)
      .field("selectWeap5Press", &PlayerInput::selectWeap5Press)
      .field("selectWeap6Press", &PlayerInput::selectWeap6Press)
      .field("selectWeap7Press", &PlayerInput::selectWeap7Press)
      .field("selectWeap8Press", &PlayerInput::selectWeap8Press)
      .field("selectWeap9Press", &PlayerInput::selectWeap9Press)
      .field("selectWeap0Press", &PlayerInput::selectWeap0Press)
      .field("mouseWheel", &PlayerInput::mouseWheel)
      .field("leftHold", &PlayerInput::leftHold)
      .field("rightHold", &PlayerInput::rightHold)
      .field("forwardHold", &PlayerInput::forwardHold)
      .field("backHold", &PlayerInput::backHold)
      .field("moveX", &PlayerInput::moveX)
      .field("moveY", &PlayerInput::moveY)
      .field("lookX", &PlayerInput::lookX)
      .field("lookY", &PlayerInput::lookY)
      .field("xboxDpadLeftHold", &PlayerInput::xboxDpadLeftHold)
      .field("xboxDpadRightHold", &PlayerInput::xboxDpadRightHold)
      .field("xboxDpadUpHold", &PlayerInput::xboxDpadUpHold)
      .field("xboxDpadDownHold", &PlayerInput::xboxDpadDownHold)
      .field("xboxDpadLeftPress", &PlayerInput::xboxDpadLeftPress)
      .field("xboxDpadRightPress", &PlayerInput::xboxDpadRightPress)
      .field("xboxDpadUpPress", &PlayerInput::xboxDpadUpPress)
      .field("xboxDpadDownPress", &PlayerInput::xboxDpadDownPress);
}

// The climb begins at obj itself, so passing the player returns the player. With nested holders
// the nearest one wins: for a weapon under a camera under the player, the walk visits weapon,
// camera, player and stops there. The cast lets callers that have only a const part change the
// player they get back.
engine::SceneObject* PlayerInput::playerOf(const engine::SceneObject& obj) {
  for (const engine::SceneObject* o = &obj; o; o = o->parent())
    if (o->getComponent<PlayerInput>()) return const_cast<engine::SceneObject*>(o);
  // The root was passed without a match, so the object belongs to no player.
  return nullptr;
}

// Goes through playerOf so that both lookups agree on which object is the player. Callers must
// test for null, since scenery or a loose weapon has no holder above it.
PlayerInput* PlayerInput::of(const engine::SceneObject& obj) {
  engine::SceneObject* p = playerOf(obj);
  return p ? p->getComponent<PlayerInput>() : nullptr;
}

}  // namespace kits::fps

// On its own (tests, scripted players) the values stay as whoever sets them leaves them.
OUTPOST_COMPONENT_AS(kits::fps::PlayerInput, "PlayerInput")
