// A second, smaller ad configuration: an AdMob interstitial unit and a Unity Ads game, and two
// operations for controls.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class adsShow : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<adsShow>& c);
  void awake() override;

  void callUnityAds();
  void AdmobInterstital();
};

}  // namespace game
