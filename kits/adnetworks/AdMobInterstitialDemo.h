// The AdMob package's interstitial demo component, which the start-up menu finds on its
// "Admob" object: request an interstitial, and later show it if it has loaded.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "kits/adnetworks/AdMob.h"

namespace adnetworks {

class AdMobInterstitialDemo : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<AdMobInterstitialDemo>& c);

  std::string adUnitId;  // scene data: the ad unit (configuration, not a secret)

  // Drops any earlier interstitial and loads a new one with an empty request.
  void requestInterstitial();
  // Shows the interstitial if one has loaded; otherwise logs "Interstitial is not ready yet.".
  void showInterstitial();

  [[nodiscard]] const AdMobInterstitial* interstitial() const { return interstitial_.get(); }

 private:
  std::unique_ptr<AdMobInterstitial> interstitial_;
};

}  // namespace adnetworks
