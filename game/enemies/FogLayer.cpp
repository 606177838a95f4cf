/*
 * Wraps a camera's rendering in a save and restore of the renderer's fog setting: onPreRender
 * stores the old value before overwriting it, and onPostRender relies on that stored value.
 */
#include "game/enemies/FogLayer.h"

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"

namespace game {

void FogLayer::describe(engine::ClassBuilder<FogLayer>& c) { c.renderHooksWhenDisabled(); }

void FogLayer::onPreRender(engine::Camera& /*camera*/) {
  bool& fog = engine().renderer().settings.fog;
  revertFogState = fog;
  fog = enabled();
}

void FogLayer::onPostRender(engine::Camera& /*camera*/) { engine().renderer().settings.fog = revertFogState; }

}  // namespace game

OUTPOST_COMPONENT_AS(game::FogLayer, "FogLayer")
