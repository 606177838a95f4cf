// Pulls a camera's field of view toward `zoomFOV`, an exponential approach at `zoomSpeed`.
#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace game {

class CameraZoom : public engine::Component {
 public:
  engine::Ref<engine::Camera> myCamera;
  float zoomFOV = 25;     // degrees
  float zoomSpeed = 2;    // fraction of the remaining gap per second
  bool canZoom = false;   // scene data; no code sets it

  static void describe(engine::ClassBuilder<CameraZoom>& c);
  void update() override;
};

}  // namespace game
