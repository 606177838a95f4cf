// The ad manager: one per running engine. It holds the seven networks' identifiers, starts every
// configured network on its first Initialize(), and serves the interstitial, banner, rotation
// and rewarded-video requests, wired to the networks' callbacks.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kits/adnetworks/AdMob.h"
#include "kits/adnetworks/StartApp.h"
#include "kits/adnetworks/UnityAds.h"

namespace game {

class AdsManager : public adnetworks::StartAppAdEventListener {
 public:
  // Only SharedObject() may construct; any other construction logs an error and quits.
  AdsManager();
  ~AdsManager() override;

  // The running engine's single instance, created on the first call.
  static AdsManager& SharedObject();

  // The first call in a running engine trims the identifiers and starts the networks; later
  // calls do nothing.
  void Initialize();

  // Identifiers, set by the configuring components before Initialize(); null when unset.
  std::optional<std::string> StartAppID;              // not trimmed; read by the StartApp connector
  std::optional<std::string> StartAppDeveloperID;     // not trimmed; read by the StartApp connector
  std::optional<std::string> ChartboostAppID;         // gates Chartboost
  std::optional<std::string> ChartboostAppSignature;  // trimmed, otherwise unused
  std::optional<std::string> admobBannerID;
  bool showBannerAtTop = false;                       // banner position, fixed when the banner is made
  std::optional<std::string> admobIntertitialID;
  std::optional<std::string> HeyzapPublisherID;
  std::optional<std::string> LeadboltApiKey;
  std::optional<std::string> AdBuddizPublisherKey;
  std::optional<std::string> UnityAdsId;

  // Interstitials: a request that cannot show at once sets the network's pending flag and
  // fetches; the ready callback shows the ad only while the flag is still set. A hide request
  // only clears the flag.
  void ShowAdmobInterstitial();
  void HideAdmobInterstitial();
  void ShowChartboostInterstitial();
  void HideChartboostInterstitial();
  void ShowHeyzapInterstitial();
  void HideHeyzapInterstitial();
  void ShowLeadboltInterstitial();
  void HideLeadboltInterstitial();
  void ShowLeadboltVideoAd();
  void ShowAdBuddizInterstitial();
  void HideAdBuddizInterstitial();
  void ShowStartAppInterstitial();
  void HideStartAppInterstitial();
  void ShowUnityADS();  // no gate, outcome not recorded
  void ShowBanner();
  void HideBanner();
  // One request per call, in turn: AdMob, Chartboost, Heyzap, Leadbolt, AdBuddiz, StartApp.
  void ShowAutoAd();

  // A Unity Ads video whose outcome is stored under "RewardedVideoStatus" (4 at once when
  // none is ready; 1, 2 or 3 when it ends).
  void showUnityRewardedVideo();

  // StartApp's listener: the manager listens to every StartApp load.
  void onReceiveAd() override;
  void onFailedToReceiveAd() override;

  // The configured test: present and at least `minLength` characters (Unity Ads: 5).
  static constexpr std::size_t kMinIdLength = 6;
  [[nodiscard]] static bool configured(const std::optional<std::string>& id, std::size_t minLength = kMinIdLength);

  // Class-wide state. It is the running engine's (a service of it), so a new engine starts
  // with no instance, nothing initialised and the rotation at 0.
  static std::unique_ptr<adnetworks::AdMobInterstitial>& admobInterstitial();
  static int& adNumber();
  static std::unique_ptr<adnetworks::AdMobBanner>& bannerView();
  [[nodiscard]] static bool isInitialized();

  // Pending flags, read by tests.
  [[nodiscard]] bool pendingAdmob() const { return showAdmobInsterstitial; }
  [[nodiscard]] bool pendingChartboost() const { return showChartboostInsterstitial; }
  [[nodiscard]] bool pendingHeyzap() const { return showHeyzapInsterstitial; }
  [[nodiscard]] bool pendingLeadbolt() const { return showLeadboltInsterstitial; }
  [[nodiscard]] bool pendingAdBuddiz() const { return showAdBuddizInsterstitial; }
  [[nodiscard]] bool pendingStartApp() const { return showStartAppInsterstitial; }

  // The rewarded-video result handler, created once and reused for every video.
  class RewardedResultHandler;
  [[nodiscard]] static const RewardedResultHandler* rewardedResultHandler();

 private:
  void Init();

  // Handlers registered with the networks.
  void heyzapDisplay(std::string_view state, std::string_view tag);
  void admobAdLoaded(adnetworks::AdMobInterstitial& sender, const adnetworks::AdEventArgs& args);
  void didCacheInterstitial(const std::string& location);
  void didFailToCache(const std::string& location);
  void onModuleCachedEvent(const std::string& placement);
  void onModuleFailedEvent(const std::string& placement, const std::string& error, bool cached);
  void DidCacheAd();

  bool showStartAppInsterstitial = false;
  bool showAdmobInsterstitial = false;
  bool showHeyzapInsterstitial = false;
  bool showChartboostInsterstitial = false;
  bool showAdBuddizInsterstitial = false;
  bool showLeadboltInsterstitial = false;

  struct ClassState;
  static ClassState& classState();
};

// Stores the outcome of each rewarded video once. Networks are known to report a completion
// twice for one show: a repeated report is ignored with a warning line.
class AdsManager::RewardedResultHandler : public std::enable_shared_from_this<RewardedResultHandler> {
 public:
  // A new video is about to be shown; returns the callback for its result.
  std::function<void(adnetworks::ShowResult)> callbackForNextShow();
  void HandleShowResult(adnetworks::ShowResult result, int show);

 private:
  int shows_ = 0;        // videos shown through this handler
  int lastHandled_ = 0;  // the latest show whose result was stored
};

}  // namespace game
