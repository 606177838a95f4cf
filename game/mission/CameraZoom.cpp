/*
 * Each frame closes part of the gap between a camera's field of view and the target value, and
 * does nothing while zooming is off or the camera reference is null.
 */
#include "game/mission/CameraZoom.h"

#include "engine/scene/Engine.h"

#include <algorithm>

namespace game {

void CameraZoom::describe(engine::ClassBuilder<CameraZoom>& c) {
  c.field("myCamera", &CameraZoom::myCamera)
      .field("zoomFOV", &CameraZoom::zoomFOV)
      .field("zoomSpeed", &CameraZoom::zoomSpeed)
      .field("canZoom", &CameraZoom::canZoom);
}

void CameraZoom::update() {
  if (!canZoom) return;
  auto* cam = myCamera.get();
  if (!cam) return;
  // The clamp keeps a long frame from overshooting: at speed 2, a 0.1 s frame closes 0.2 of the
  // gap and a 0.6 s frame closes all of it.
  const float f = std::clamp(engine().time.deltaTime * zoomSpeed, 0.0f, 1.0f);
  cam->fieldOfView += (zoomFOV - cam->fieldOfView) * f;
}

}  // namespace game

OUTPOST_COMPONENT(game::CameraZoom)
