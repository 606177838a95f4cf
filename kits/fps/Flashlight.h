// The controller kit's flashlight, on an object under the player's camera: the flashlight
// press switches its lamp (a child object) on and off. The holder itself stays on while the
// player carries the flashlight, so the HUD can show its button meanwhile.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>

namespace engine {
class SceneObject;
}

namespace kits::fps {

class PlayerInput;

class Flashlight : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> lamp;  // switched on and off (scene data)
  std::string switchSound;                // played on this object's AudioSource

  static void describe(engine::ClassBuilder<Flashlight>& c);
  void start() override;
  void update() override;
  void toggle();  // also callable by name
  [[nodiscard]] bool isOn() const;

 private:
  engine::Ref<PlayerInput> input_;
  bool pressWas_ = false;
};

}  // namespace kits::fps
