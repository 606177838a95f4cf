/*
 * Turns named control calls into ad requests by two routes: some go straight to Heyzap's static
 * functions, the others to the shared AdsManager. awake() prepares both, first setting up and
 * initialising the manager, then starting Heyzap with the same publisher identifier. The
 * operations keep no state here.
 */
#include "game/ads/MediationADS.h"

#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/AdIdentifiers.h"
#include "game/ads/AdsManager.h"
#include "kits/adnetworks/Heyzap.h"

namespace game {

using adnetworks::Heyzap;
using adnetworks::HeyzapBanner;
using adnetworks::HeyzapIncentivized;
using adnetworks::HeyzapInterstitial;

// The strings are separate from the C++ names, so renaming a member leaves its call name unchanged
// until the string is edited too.
void MediationADS::describe(engine::ClassBuilder<MediationADS>& c) {
  c.method("MediationAD", &MediationADS::MediationAD);
  c.method("InterstitialAD", &MediationADS::InterstitialAD);
  c.method("mediationRewardedVideoAD", &MediationADS::mediationRewardedVideoAD);
  c.method("Mediationbanner", &MediationADS::Mediationbanner);
  c.method("HideMediationbanner", &MediationADS::HideMediationbanner);
  c.method("virtualSkyAdsFtn", &MediationADS::virtualSkyAdsFtn);
  c.method("AdmobInterstital", &MediationADS::AdmobInterstital);
  c.method("HideAdmobInterstitial", &MediationADS::HideAdmobInterstitial);
  c.method("Admobbanner", &MediationADS::Admobbanner);
  c.method("HideAdmobbanner", &MediationADS::HideAdmobbanner);
  c.method("ChartboostInterstital", &MediationADS::ChartboostInterstital);
  c.method("LeadboltInterstital", &MediationADS::LeadboltInterstital);
  c.method("HeyzapInterstital", &MediationADS::HeyzapInterstital);
  c.method("unityAd", &MediationADS::unityAd);
}

void MediationADS::awake() {
  manager = &AdsManager::SharedObject();
  // The settings must precede Initialize(), because an engine's first call starts the networks
  // from them. If another component initialised the manager earlier, the call below starts nothing
  // for the values filled in here.
  applyAdIdentifiers(engine(), "MediationADS",
                     {{"admobBannerID", &AdsManager::admobBannerID},
                      {"admobIntertitialID", &AdsManager::admobIntertitialID},
                      {"UnityAdsId", &AdsManager::UnityAdsId},
                      {"HeyzapPublisherID", &AdsManager::HeyzapPublisherID}},
                     *manager);
  manager->showBannerAtTop = true;
  manager->Initialize();
  // An unset identifier becomes an empty string, so Heyzap is started either way, without the
  // manager's configured() test.
  Heyzap::start(manager->HeyzapPublisherID.value_or(""), Heyzap::kFlagNone);
  // The show operations below do not ask whether an ad is available, so both kinds are requested
  // ahead of the first call.
  HeyzapInterstitial::fetch();
  HeyzapIncentivized::fetch();
}

void MediationADS::MediationAD() { Heyzap::showMediationTestSuite(); }
void MediationADS::InterstitialAD() { HeyzapInterstitial::show(); }
// Passes no reward tag, so HezapIncentivizedAD's listener pays by the tag its own last video left:
// 100 cash after "gm", nothing if no tag was ever set.
void MediationADS::mediationRewardedVideoAD() { HeyzapIncentivized::show(); }
void MediationADS::Mediationbanner() { HeyzapBanner::show(HeyzapBanner::kPositionTop); }
void MediationADS::HideMediationbanner() { HeyzapBanner::hide(); }
void MediationADS::virtualSkyAdsFtn() { engine().scenes().loadScene("adScene"); }
void MediationADS::AdmobInterstital() { AdsManager::SharedObject().ShowAdmobInterstitial(); }
void MediationADS::HideAdmobInterstitial() { AdsManager::SharedObject().HideAdmobInterstitial(); }
void MediationADS::Admobbanner() { AdsManager::SharedObject().ShowBanner(); }
void MediationADS::HideAdmobbanner() { AdsManager::SharedObject().HideBanner(); }
void MediationADS::ChartboostInterstital() { AdsManager::SharedObject().ShowChartboostInterstitial(); }
void MediationADS::LeadboltInterstital() { AdsManager::SharedObject().ShowLeadboltInterstitial(); }
void MediationADS::HeyzapInterstital() { AdsManager::SharedObject().ShowHeyzapInterstitial(); }
void MediationADS::unityAd() { AdsManager::SharedObject().ShowUnityADS(); }

}  // namespace game

using game::MediationADS;
OUTPOST_COMPONENT(MediationADS)
