/*
 * Drives several ad networks through one manager per engine. SharedObject() creates it, the
 * identifiers are filled in from outside, and Initialize() then trims them and starts the networks
 * that have one. An interstitial that has to be fetched first is tracked by a pending flag: the
 * request sets it, the network's callback clears it and shows the ad, and a failure or the
 * matching Hide call withdraws it. ShowAutoAd() takes the interstitial networks in turn, and
 * rewarded videos report to a separate handler that stores their outcome. The state shared by
 * these paths sits in ClassState.
 */
#include "game/ads/AdsManager.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "kits/adnetworks/AdBuddiz.h"
#include "kits/adnetworks/Chartboost.h"
#include "kits/adnetworks/Heyzap.h"
#include "kits/adnetworks/Leadbolt.h"
#include "kits/adnetworks/SdkComponents.h"
#include "kits/adnetworks/Simulation.h"
#include "game/core/StoredKeys.h"

namespace game {

using namespace adnetworks;

namespace {

// Counted in characters, not bytes, and after trimming.
constexpr std::size_t kMinUnityAdsIdLength = 5;

void quitApplication() {
  if (engine::Engine* e = engine::Engine::current()) e->quit();
}

// An SDK's own object, carrying its component and kept across scene loads.
template <class SdkComponent>
void createKeptSdkObject(std::string name) {
  engine::Engine& e = *engine::Engine::current();  // the manager's own engine: it runs
  engine::SceneObject& obj = e.createObject(std::move(name));
  obj.addComponent<SdkComponent>();
  e.dontDestroyOnLoad(obj);
}

// The length of a white-space character at `at` in UTF-8 text, 0 if there is none: the ASCII
// blanks and Unicode's other spaces (no-break, the typographic widths, ideographic...), which
// come along when an identifier is pasted from a web page.
std::size_t spaceAt(std::string_view s, std::size_t at) {
  static constexpr std::string_view kWide[] = {"\u0085", "\u00a0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003",
                                               "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200a",
                                               "\u2028", "\u2029", "\u202f", "\u205f", "\u3000"};
  // Reads s[at] unchecked, so `at` must be below s.size(); trim() and spaceBefore() both keep to
  // that.
  if (std::string_view(" \t\n\r\f\v").find(s[at]) != std::string_view::npos) return 1;
  // substr() stops at the end of the text, so a sequence cut short there compares unequal instead
  // of reading past it.
  for (std::string_view w : kWide)
    if (s.substr(at, w.size()) == w) return w.size();
  return 0;
}

// The same at the end of `s[0, end)`.
std::size_t spaceBefore(std::string_view s, std::size_t end) {
  // The spaces known to spaceAt() take one to three bytes, hence the limit. For a text ending in
  // U+3000 (E3 80 80), lengths 1 and 2 start on a continuation byte and fail, and length 3
  // matches. Comparing with `len` refuses a space that would run past `end`, because spaceAt()
  // sees the whole of `s`.
  for (std::size_t len = 1; len <= 3 && len <= end; ++len)
    if (spaceAt(s, end - len) == len) return len;
  return 0;
}

// Moves `first` and `last` inwards one space at a time, then keeps what lies between; spaces
// inside the text stay. With a no-break space (two bytes), a blank, "ab" and a blank, `first` goes
// 0, 2, 3 and `last` goes 6, 5, which leaves "ab". A text of nothing but spaces becomes an empty
// string, while the optional itself stays set. The result is built as a new string before the
// assignment, as `s` points into the old one.
void trim(std::optional<std::string>& field) {
  if (!field) return;
  const std::string_view s = *field;
  std::size_t first = 0, last = s.size();
  while (first < last)
    if (const std::size_t n = spaceAt(s, first))
      first += n;
    else
      break;
  while (last > first)
    if (const std::size_t n = spaceBefore(s, last))
      last -= n;
    else
      break;
  *field = std::string(s.substr(first, last - first));
}

// Characters of UTF-8 text (every byte but the continuation bytes starts one).
std::size_t characters(std::string_view s) {
  // Bytes of the form 10xxxxxx are left out: "é1" is C3 A9 31, three bytes but two characters.
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

// The class-wide members, one set per engine.
struct AdsManager::ClassState {
  // The simulated networks are made first, so they end after the ads below leave their screen.
  explicit ClassState(engine::Engine& engine) { engine.service<Simulation>(); }

  // Declared first and so destroyed last: the AdMob interstitial below holds a listener with a
  // plain pointer to this manager.
  std::unique_ptr<AdsManager> instance;
  std::unique_ptr<AdMobInterstitial> admobInterstitial;
  int adNumber = 0;
  std::unique_ptr<AdMobBanner> bannerView;
  bool isInitialized = false;
  bool allowConstructor = false;
  // Shared with the callbacks given to UnityAds, so a callback still held elsewhere keeps its
  // handler alive after this state is gone.
  std::shared_ptr<RewardedResultHandler> resultHandler;
};

AdsManager::ClassState& AdsManager::classState() { return engine::Engine::currentService<ClassState>(); }
std::unique_ptr<AdMobInterstitial>& AdsManager::admobInterstitial() { return classState().admobInterstitial; }
int& AdsManager::adNumber() { return classState().adNumber; }
std::unique_ptr<AdMobBanner>& AdsManager::bannerView() { return classState().bannerView; }
bool AdsManager::isInitialized() { return classState().isInitialized; }

// Construction succeeds quietly while SharedObject() has allowConstructor raised. Otherwise it
// logs and asks the engine to quit, but does not throw, so the caller still gets an object.
// Without a current engine there is nothing to quit and the log line is all that happens.
AdsManager::AdsManager() {
  engine::Engine* e = engine::Engine::current();
  if (!e || !e->service<ClassState>().allowConstructor) {
    engine::log::error("AdsManager: Use 'AdsManager.SharedObject()' instead of new 'AdsManager()'");
    quitApplication();
  }
}

AdsManager::~AdsManager() = default;

AdsManager& AdsManager::SharedObject() {
  ClassState& cs = classState();
  if (!cs.instance) {
    cs.allowConstructor = true;
    cs.instance = std::make_unique<AdsManager>();  // lives as long as the engine
    cs.allowConstructor = false;
    // The StartApp connector reads its identifiers from the single manager when it starts.
    StartApp::setIdentitySource([] {
      const AdsManager& m = SharedObject();
      return StartAppIdentity{m.StartAppID, m.StartAppDeveloperID};
    });
  }
  return *cs.instance;
}

bool AdsManager::configured(const std::optional<std::string>& id, std::size_t minLength) {
  return id && characters(*id) >= minLength;
}

// The identifiers have to be set before the first call, because later calls return at once and a
// network skipped then is not started afterwards. The flag goes up before the work, so a call made
// from within Init() returns too.
void AdsManager::Initialize() {
  ClassState& cs = classState();
  if (cs.isInitialized) return;
  cs.isInitialized = true;
  // Trimming comes before Init() because configured() counts blanks as characters: a UnityAdsId of
  // four letters and a trailing blank would otherwise reach the minimum of 5.
  for (auto* field : {&ChartboostAppID, &ChartboostAppSignature, &admobBannerID, &admobIntertitialID,
                      &HeyzapPublisherID, &LeadboltApiKey, &AdBuddizPublisherKey, &UnityAdsId})
    trim(*field);
  Init();
}

// Each block depends on its own identifier alone, so one missing identifier leaves the other
// networks unaffected. The listeners capture `this`, which relies on the manager living as long as
// the engine.
void AdsManager::Init() {
  if (configured(HeyzapPublisherID)) {
    // With automatic fetching off, ads are requested by the fetch() in ShowHeyzapInterstitial().
    Heyzap::start(*HeyzapPublisherID, Heyzap::kFlagDisableAutomaticFetching);
    HeyzapInterstitial::setDisplayListener(
        [this](std::string_view state, std::string_view tag) { heyzapDisplay(state, tag); });
  }
  if (configured(admobBannerID)) {
    auto& banner = bannerView();
    banner = std::make_unique<AdMobBanner>(*admobBannerID, AdSize::Banner,
                                           showBannerAtTop ? AdPosition::Top : AdPosition::Bottom);
    banner->loadAd(AdRequest{});
    banner->hide();  // hidden until ShowBanner()
  }
  if (configured(admobIntertitialID)) {
    auto& interstitial = admobInterstitial();
    interstitial = std::make_unique<AdMobInterstitial>(*admobIntertitialID);
    interstitial->loadAd(AdRequest{});
    interstitial->onAdLoaded.add(
        [this](AdMobInterstitial& sender, const AdEventArgs& args) { admobAdLoaded(sender, args); });
  }
  if (configured(ChartboostAppID)) {
    createKeptSdkObject<ChartboostSdk>("Chartboost");
    Chartboost::init();
    Chartboost::didCacheInterstitial().add([this](const CBLocation& l) { didCacheInterstitial(l.name); });
    Chartboost::didFailToLoadInterstitial().add(
        [this](const CBLocation& l, CBImpressionError) { didFailToCache(l.name); });
  }
  if (configured(LeadboltApiKey)) {
    createKeptSdkObject<LeadboltSdk>("AppTrackerAndroid");
    Leadbolt::startSession(*LeadboltApiKey);
    Leadbolt::onModuleClosedEvent().add([](const std::string&) {});
    Leadbolt::onModuleFailedEvent().add(
        [this](const std::string& p, const std::string& e, bool cached) { onModuleFailedEvent(p, e, cached); });
    Leadbolt::onModuleLoadedEvent().add([](const std::string&) {});
    Leadbolt::onModuleCachedEvent().add([this](const std::string& p) { onModuleCachedEvent(p); });
    Leadbolt::onMediaFinished().add([](bool) {});
    // Fetched ahead for ShowLeadboltVideoAd(). No interstitial is pending at this point, so a
    // cached event arriving now shows nothing.
    Leadbolt::loadModuleToCache(Leadbolt::kLocationVideo);
  }
  if (configured(AdBuddizPublisherKey)) {
    AdBuddiz::setAndroidPublisherKey(*AdBuddizPublisherKey);
    AdBuddiz::didFailToShowAd().add([](const std::string&) {});  // the pending flag stays
    AdBuddiz::didCacheAd().add([this] { DidCacheAd(); });
    AdBuddiz::didShowAd().add([] {});
    AdBuddiz::didClick().add([] {});
    AdBuddiz::didHideAd().add([] {});
    AdBuddiz::cacheAds();
  }
  if (configured(UnityAdsId, kMinUnityAdsIdLength)) {
    if (UnityAds::isSupported()) UnityAds::initialize(*UnityAdsId, false);
  }
}

// ---- AdMob

void AdsManager::ShowAdmobInterstitial() {
  AdMobInterstitial* interstitial = admobInterstitial().get();
  if (!configured(admobIntertitialID) || !interstitial) return;
  // A loaded ad is shown at once and leaves no request pending.
  if (interstitial->isLoaded()) {
    interstitial->show();
    return;
  }
  // Set before loading, so that admobAdLoaded() finds the request even if the answer comes during
  // the call.
  showAdmobInsterstitial = true;
  interstitial->loadAd(AdRequest{});
}

void AdsManager::HideAdmobInterstitial() { showAdmobInsterstitial = false; }

void AdsManager::admobAdLoaded(AdMobInterstitial&, const AdEventArgs&) {
  if (!showAdmobInsterstitial) return;
  // Cleared before showing, so one request leads to one ad and later loads stay silent.
  showAdmobInsterstitial = false;
  if (AdMobInterstitial* interstitial = admobInterstitial().get()) interstitial->show();
}

// ---- Chartboost

void AdsManager::ShowChartboostInterstitial() {
  if (!configured(ChartboostAppID)) return;
  // There is no readiness check here: the ad is shown from didCacheInterstitial(), after the
  // network reports it cached.
  showChartboostInsterstitial = true;
  Chartboost::cacheInterstitial(CBLocation::Default());
}

void AdsManager::HideChartboostInterstitial() { showChartboostInsterstitial = false; }

void AdsManager::didCacheInterstitial(const std::string&) {
  if (!showChartboostInsterstitial) return;
  showChartboostInsterstitial = false;
  Chartboost::showInterstitial(CBLocation::Default());
}

// Dropping the request keeps an ad cached much later from appearing unasked.
void AdsManager::didFailToCache(const std::string&) { showChartboostInsterstitial = false; }

// ---- Heyzap

void AdsManager::ShowHeyzapInterstitial() {
  if (!configured(HeyzapPublisherID)) return;
  showHeyzapInsterstitial = true;
  HeyzapInterstitial::fetch();
}

void AdsManager::HideHeyzapInterstitial() { showHeyzapInsterstitial = false; }

// Both failure states drop the request; a state not named here leaves it pending.
void AdsManager::heyzapDisplay(std::string_view state, std::string_view) {
  if (state == "available" && showHeyzapInsterstitial) {
    HeyzapInterstitial::show();
    showHeyzapInsterstitial = false;
  }
  if (state == "failed") showHeyzapInsterstitial = false;
  if (state == "fetch_failed") showHeyzapInsterstitial = false;
}

// ---- Leadbolt

void AdsManager::ShowLeadboltInterstitial() {
  if (!configured(LeadboltApiKey)) return;
  showLeadboltInsterstitial = true;
  Leadbolt::loadModuleToCache(Leadbolt::kLocationInterstitial);
}

void AdsManager::HideLeadboltInterstitial() { showLeadboltInsterstitial = false; }

void AdsManager::ShowLeadboltVideoAd() {
  if (!configured(LeadboltApiKey)) return;
  Leadbolt::loadModule(Leadbolt::kLocationVideo);
}

// Any placement's cached event counts, the pre-cached "video" module's included.
void AdsManager::onModuleCachedEvent(const std::string&) {
  if (!showLeadboltInsterstitial) return;
  showLeadboltInsterstitial = false;
  Leadbolt::loadModule(Leadbolt::kLocationInterstitial);
}

void AdsManager::onModuleFailedEvent(const std::string&, const std::string&, bool) {
  // Neither the module nor the cached argument is looked at, so a failure of the video module also
  // drops a waiting interstitial.
  showLeadboltInsterstitial = false;
}

// ---- AdBuddiz

void AdsManager::ShowAdBuddizInterstitial() {
  if (!configured(AdBuddizPublisherKey)) return;
  if (AdBuddiz::isReadyToShowAd()) {
    AdBuddiz::showAd();
    return;
  }
  // The flag is raised before showAd() is tried without a ready ad. The failure listener set in
  // Init() does nothing, so the request survives until DidCacheAd() answers it.
  showAdBuddizInsterstitial = true;
  AdBuddiz::showAd();
  AdBuddiz::cacheAds();
}

void AdsManager::HideAdBuddizInterstitial() { showAdBuddizInsterstitial = false; }

void AdsManager::DidCacheAd() {
  if (!showAdBuddizInsterstitial) return;
  showAdBuddizInsterstitial = false;
  AdBuddiz::showAd();
}

// ---- StartApp

void AdsManager::ShowStartAppInterstitial() {
  // StartApp has no block in Init(): its identifiers go through the source set in SharedObject(),
  // and the manager passed to loadAd() receives the outcome in onReceiveAd() or
  // onFailedToReceiveAd().
  if (!configured(StartAppID)) return;
  showStartAppInsterstitial = true;
  StartApp::loadAd(*this);
}

void AdsManager::HideStartAppInterstitial() { showStartAppInsterstitial = false; }

void AdsManager::onReceiveAd() {
  if (!showStartAppInsterstitial) return;
  StartApp::showAd();
  showStartAppInsterstitial = false;
}

void AdsManager::onFailedToReceiveAd() { showStartAppInsterstitial = false; }

// ---- Unity Ads, banner, rotation

void AdsManager::ShowUnityADS() {
  // Shown without options, so no result reaches the rewarded handler and no status is stored.
  if (UnityAds::isReady()) UnityAds::show();
}

void AdsManager::ShowBanner() {
  if (!configured(admobBannerID)) return;
  // The banner exists once Init() has built it; a call before that does nothing and is not
  // remembered.
  if (AdMobBanner* banner = bannerView().get()) banner->show();
}

void AdsManager::HideBanner() {
  if (AdMobBanner* banner = bannerView().get()) banner->hide();
}

void AdsManager::ShowAutoAd() {
  static constexpr std::array<void (AdsManager::*)(), 6> kRotation = {
      &AdsManager::ShowAdmobInterstitial,    &AdsManager::ShowChartboostInterstitial,
      &AdsManager::ShowHeyzapInterstitial,   &AdsManager::ShowLeadboltInterstitial,
      &AdsManager::ShowAdBuddizInterstitial, &AdsManager::ShowStartAppInterstitial,
  };
  // Advance first, so a request that throws (StartApp's argument error) still moves the turn on.
  int& next = adNumber();
  // A copy is needed because `next` refers to the stored counter, which moves on before the call.
  // The index is not range-checked, so values written through adNumber() must stay within 0 to 5.
  const int turn = next;
  // The 5 is the last index of kRotation and must change with its size: turn 4 leads to 5, and
  // turn 5 back to 0. A network without an identifier uses up its turn with nothing shown.
  next = next + 1 > 5 ? 0 : next + 1;
  (this->*kRotation[static_cast<std::size_t>(turn)])();
}

// ---- Rewarded video

void AdsManager::showUnityRewardedVideo() {
  if (!UnityAds::isReady()) {
    engine::log::info("UnityAD Failed to Fetch");
    storeVideoStatus(RewardedVideoStatus::NotReady);
    return;
  }
  std::shared_ptr<RewardedResultHandler>& handler = classState().resultHandler;
  // Made on first use and then kept, so the numbering of shows continues from one video to the
  // next.
  if (!handler) handler = std::make_shared<RewardedResultHandler>();
  ShowOptions options;
  options.resultCallback = handler->callbackForNextShow();
  UnityAds::show(options);
}

const AdsManager::RewardedResultHandler* AdsManager::rewardedResultHandler() { return classState().resultHandler.get(); }

// Gives each show its own number, which its callback carries back to HandleShowResult().
// shared_from_this() requires the handler to be owned by a shared_ptr, as showUnityRewardedVideo()
// arranges.
std::function<void(ShowResult)> AdsManager::RewardedResultHandler::callbackForNextShow() {
  const int show = ++shows_;
  return [self = shared_from_this(), show](ShowResult result) { self->HandleShowResult(result, show); };
}

void AdsManager::RewardedResultHandler::HandleShowResult(ShowResult result, int show) {
  // Numbers grow with each show, so one comparison catches repeats: once show 3 has reported, a
  // second result for 3 is ignored, and so is a late one for 2.
  if (show <= lastHandled_) {
    engine::log::warning("Rewarded video result reported again for the same video; ignored.");
    return;
  }
  lastHandled_ = show;
  engine::log::info(showResultName(result));
  switch (result) {
    case ShowResult::Failed:
      engine::log::warning("Video failed to show.");
      storeVideoStatus(RewardedVideoStatus::FailedToShow);
      break;
    case ShowResult::Skipped:
      engine::log::warning("Video was skipped.");
      storeVideoStatus(RewardedVideoStatus::Skipped);
      break;
    case ShowResult::Finished:
      engine::log::warning("Video completed.");
      storeVideoStatus(RewardedVideoStatus::Completed);
      break;
  }
}

}  // namespace game
