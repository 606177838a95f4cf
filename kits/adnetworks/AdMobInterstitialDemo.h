// The AdMob package's interstitial demo behaviour, which the start-up menu uses: request an
// interstitial, and later show it if it has loaded.
#pragma once

#include <memory>
#include <string>

#include "kits/adnetworks/AdMob.h"

namespace adnetworks {

class AdMobInterstitialDemo {
 public:
  std::string adUnitId;  // configuration

  // Drops any earlier interstitial and loads a new one with an empty request.
  void requestInterstitial();
  // Shows the interstitial if one has loaded; otherwise logs "Interstitial is not ready yet.".
  void showInterstitial();

  [[nodiscard]] const AdMobInterstitial* interstitial() const { return interstitial_.get(); }

 private:
  std::unique_ptr<AdMobInterstitial> interstitial_;
};

}  // namespace adnetworks
