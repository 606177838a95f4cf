#include "kits/adnetworks/AdMobInterstitialDemo.h"

#include "engine/core/Log.h"

namespace adnetworks {

void AdMobInterstitialDemo::requestInterstitial() {
  interstitial_ = std::make_unique<AdMobInterstitial>(adUnitId);
  interstitial_->loadAd(AdRequest{});
}

void AdMobInterstitialDemo::showInterstitial() {
  if (interstitial_ && interstitial_->isLoaded())
    interstitial_->show();
  else
    engine::log::info("Interstitial is not ready yet.");
}

}  // namespace adnetworks
