// Diagnostic overlay for the whole run: the rewarded-video status as a GUI label.
#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace game {

class ShowPrefs : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<ShowPrefs>& c);
  void start() override;
  void onGUI() override;

 private:
  std::string label_;  // reused, so a pass allocates nothing once it has grown
};

}  // namespace game
