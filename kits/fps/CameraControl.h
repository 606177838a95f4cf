// The controller kit's camera control on the main camera, a child of the player: pitches the
// view with the vertical look (clamped), keeps the eyes at the top of the player's capsule as it
// crouches, and narrows the field of view while zoom is held with a weapon that has sights. It
// names the player object, which is how kit screens (the in-game menu) find the player.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace kits::fps {

class FPSPlayer;
class PlayerInput;
class PlayerMovement;
class WeaponManager;

class CameraControl : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> playerObj;  // the player object (scene data; its root if unset)
  float lookSensitivity = 0.2f;  // degrees of pitch per unit of lookY
  float minPitch = -80;          // degrees, looking up
  float maxPitch = 80;           // degrees, looking down
  float eyeBelowTop = 0.15f;     // metres from the top of the capsule down to the eyes
  float zoomSpeed = 180;         // degrees of field of view per second, in and out

  static void describe(engine::ClassBuilder<CameraControl>& c);
  void awake() override;
  void start() override;
  void update() override;

  [[nodiscard]] float pitch() const { return pitch_; }  // degrees, positive looks down
  void setPitch(float degrees);
  [[nodiscard]] bool zoomed() const { return zoomed_; }
  [[nodiscard]] float baseFieldOfView() const { return baseFov_; }
  // The field of view outside the sights (the player's option); the camera eases to it.
  void setBaseFieldOfView(float degrees) { baseFov_ = degrees; }
  // The camera's field of view as the scene gave it, which holds while the player has chosen none.
  [[nodiscard]] float sceneFieldOfView() const { return sceneFov_; }

 private:
  engine::Ref<PlayerInput> input_;
  engine::Ref<FPSPlayer> player_;
  engine::Ref<PlayerMovement> movement_;
  engine::Ref<WeaponManager> weapons_;
  engine::Ref<engine::Camera> camera_;
  float pitch_ = 0;
  float baseFov_ = 60;
  float sceneFov_ = 60;
  bool zoomed_ = false;
};

}  // namespace kits::fps
