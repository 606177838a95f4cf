/*
 * Fills in two ad identifiers on the shared manager when created, initialises it, and forwards two
 * named control calls to it.
 */
#include "game/ads/adsShow.h"

#include "engine/scene/SceneObject.h"
#include "game/ads/AdIdentifiers.h"
#include "game/ads/AdsManager.h"

namespace game {

void adsShow::describe(engine::ClassBuilder<adsShow>& c) {
  c.method("callUnityAds", &adsShow::callUnityAds);
  c.method("AdmobInterstital", &adsShow::AdmobInterstital);
}

void adsShow::awake() {
  AdsManager& manager = AdsManager::SharedObject();
  applyAdIdentifiers(engine(), "adsShow",
                     {{"admobIntertitialID", &AdsManager::admobIntertitialID}, {"UnityAdsId", &AdsManager::UnityAdsId}},
                     manager);
  // Has to follow the identifiers, and has an effect only if no other component has initialised
  // the manager in this engine.
  manager.Initialize();
}

void adsShow::callUnityAds() { AdsManager::SharedObject().ShowUnityADS(); }
void adsShow::AdmobInterstital() { AdsManager::SharedObject().ShowAdmobInterstitial(); }

}  // namespace game

using game::adsShow;
OUTPOST_COMPONENT(adsShow)
