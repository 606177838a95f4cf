// The main ad configuration: fills in the ad manager's identifiers and starts it when created,
// starts Heyzap directly with automatic fetching, and offers one-line ad operations to controls.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class AdsManager;

class MediationADS : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<MediationADS>& c);
  void awake() override;

  // Heyzap directly, not through the manager.
  void MediationAD();               // the mediation test suite
  void InterstitialAD();
  void mediationRewardedVideoAD();  // paid by HezapIncentivizedAD while its listener is registered
  void Mediationbanner();           // at the top
  void HideMediationbanner();
  void virtualSkyAdsFtn();          // loads "adScene"
  // Through AdsManager::SharedObject().
  void AdmobInterstital();
  void HideAdmobInterstitial();
  void Admobbanner();
  void HideAdmobbanner();
  void ChartboostInterstital();
  void LeadboltInterstital();
  void HeyzapInterstital();
  void unityAd();

 private:
  AdsManager* manager = nullptr;  // stored when created
};

}  // namespace game
