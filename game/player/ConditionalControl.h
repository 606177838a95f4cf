// Switches another object on or off some time after this object is switched on or off.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class SceneObject;
}

namespace game {

class ConditionalControl : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> otherObject;  // the object to switch
  bool activateOtherOnEnable = false;
  bool deactivateOtherOnEnable = false;
  float delayForOnEnable = 0;                    // seconds, for both of the above
  bool activateOtherOnDisable = false;
  bool deactivateOtherOnDisable = false;
  float delayForOnDisable = 0;                   // seconds, for both of the above

  static void describe(engine::ClassBuilder<ConditionalControl>& c);
  void onEnable() override;
  void onDisable() override;
  void activateOtherObject();
  void deactivateOtherObject();
};

}  // namespace game
