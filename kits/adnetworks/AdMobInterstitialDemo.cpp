/*
 * Exposes requesting and showing an interstitial as methods callable by name, with one
 * AdMobInterstitial held between the two calls.
 */
#include "kits/adnetworks/AdMobInterstitialDemo.h"

#include "engine/core/Log.h"

namespace adnetworks {

void AdMobInterstitialDemo::describe(engine::ClassBuilder<AdMobInterstitialDemo>& c) {
  c.field("adUnitId", &AdMobInterstitialDemo::adUnitId);
  c.method("RequestInterstitial", &AdMobInterstitialDemo::requestInterstitial);
  c.method("ShowInterstitial", &AdMobInterstitialDemo::showInterstitial);
}

void AdMobInterstitialDemo::requestInterstitial() {
  // Replacing the object also drops a load still queued for the old one, since its callback holds
  // the state weakly.
  interstitial_ = std::make_unique<AdMobInterstitial>(adUnitId);
  interstitial_->loadAd(AdRequest{});
}

void AdMobInterstitialDemo::showInterstitial() {
  // The pointer is null until the first request.
  if (interstitial_ && interstitial_->isLoaded())
    interstitial_->show();
  else
    engine::log::info("Interstitial is not ready yet.");
}

}  // namespace adnetworks

using adnetworks::AdMobInterstitialDemo;
OUTPOST_COMPONENT(AdMobInterstitialDemo)
