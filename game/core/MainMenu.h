// The start-up menu's AdMob interstitial: requested when the menu starts, shown two seconds
// after any of its buttons is pressed.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <string>

namespace game {

class MainMenu : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<MainMenu>& c);
  void start() override;
  void BtnController(const std::string& btnName);

 private:
  engine::Routine LoadScene();
};

}  // namespace game
