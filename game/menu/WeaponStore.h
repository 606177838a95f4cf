// The weapon store on the main menu's store panel: a strip of the seven catalogue pictures with
// one enlarged in the middle, stepping left and right, buying with the stored cash. Whatever
// owned weapon is on display becomes the weapon carried into the next mission.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Ui.h"

#include <string>
#include <vector>

namespace game {

class WeaponStore : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> allWeaponsObjTransform;  // the strip holding the pictures
  float sliderCurrentXPos = 0;                                // strip's target horizontal position
  int currentDisplayedWeapon = 0;                             // catalogue index on display
  engine::Ref<engine::SceneObject> continueButton;            // shown while the weapon is owned
  engine::Ref<engine::SceneObject> buyButton;                 // shown while it is not
  engine::Ref<engine::Text> weaponsInfoTextField;             // name or price
  std::vector<engine::Ref<engine::SceneObject>> allWeaponsImagesRects;  // pictures, catalogue order
  engine::Ref<engine::Text> cashMessage;  // says why a purchase failed, and how to earn more
  float cashMessageSeconds = 4;           // how long it stays

  static void describe(engine::ClassBuilder<WeaponStore>& c);
  void onEnable() override;  // the panel is shown (also when created): restart from the stored weapon
  void update() override;    // the strip's eased motion

  void displayAndSelectCurrentWeapon();
  void showNextWeapon();
  void showPreviousWeapon();
  void buyWeapon();
  void buyCurrentWeapon(int number);

  // What the store says when `price` is more than `cash`.
  [[nodiscard]] static std::string notEnoughCashText(int cash, int price);

 private:
  void say(std::string text);
  double messageUntil_ = 0;  // unscaled time the message goes away
};

}  // namespace game
