// The ad library's demo screen: configures every network but Unity Ads with sample values,
// shows the banner, stops game time, and offers one immediate-mode button per network.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class PluginTest : public engine::Component {
 public:
  void awake() override;
  void onGUI() override;

 private:
  // Which label the banner button shows. The banner shown at creation is not counted, so the
  // button first offers to show it.
  bool showingBanner = false;
};

}  // namespace game
