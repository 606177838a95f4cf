// The weapon store on the main menu's store panel: a strip of the seven catalogue pictures with
// one enlarged in the middle, stepping left and right, buying with the stored cash. Whatever
// owned weapon is on display becomes the weapon carried into the next mission. The weapon on
// display is also shown large, with its figures as bars, and the strip's far ends fade out.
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
  engine::Ref<engine::Image> showcase;    // the weapon on display, large (its strip picture)
  std::vector<engine::Ref<engine::Slider>> statBars;  // damage, fire rate, magazine, range (0..1)
  std::vector<engine::Ref<engine::Text>> statValues;  // the same figures in words, one each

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
  // The figures of catalogue weapon `index` as the store shows them: bars 0..1 and their words
  // (damage, fire rate, magazine, range).
  [[nodiscard]] static std::vector<float> statBarValues(int index);
  [[nodiscard]] static std::vector<std::string> statTexts(int index);

 private:
  void say(std::string text);
  void showFigures(int index);
  double messageUntil_ = 0;  // unscaled time the message goes away
};

}  // namespace game
