#include "kits/fps/CameraControl.h"

#include "engine/scene/SceneObject.h"

namespace kits::fps {

void CameraControl::describe(engine::ClassBuilder<CameraControl>& c) { c.field("playerObj", &CameraControl::playerObj); }

}  // namespace kits::fps

OUTPOST_COMPONENT_AS(kits::fps::CameraControl, "CameraControl")
