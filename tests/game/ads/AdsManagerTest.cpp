// The ad manager: configured-identifier tests, one start per process, and every interstitial
// network's request, fetch, show on arrival, hide and failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/ads/AdsManager.h"
#include "kits/adnetworks/AdBuddiz.h"
#include "kits/adnetworks/Chartboost.h"
#include "kits/adnetworks/Heyzap.h"
#include "kits/adnetworks/Leadbolt.h"
#include "kits/adnetworks/SdkComponents.h"
#include "kits/adnetworks/Simulation.h"
#include "kits/adnetworks/StartApp.h"
#include "kits/adnetworks/UnityAds.h"
#include "support/FreshEngine.h"

using adnetworks::AdKind;
using adnetworks::Network;
using adnetworks::Simulation;
using game::AdsManager;
using Field = std::optional<std::string> AdsManager::*;

namespace {

// Identifier values of the right shape; none is a real one.
const std::string kAdmobUnit = "ca-app-pub-0000000000000000/0000000000";
// At 32 characters this is far above the six-character gate, and configureAll() extends it by
// eight digits to 40 for the Chartboost signature.
const std::string kHeyzap = "0123456789abcdef0123456789abcdef";
const std::string kChartboost = "0123456789abcdef012";
const std::string kLeadbolt = "AbCdEfGhIjKlMnOpQrStUvWxYz";
const std::string kAdBuddiz = "01234567-89ab-cdef-0123-456789abcdef";
// Exactly six characters, the shortest value that passes StartApp's gate; it serves as both the
// application and the developer identifier.
const std::string kStartApp = "123456";

// The manager and the simulation are reached through static accessors and asked for again at each
// use, because restart() drops the manager and a reference taken before it would be stale.
class AdsManagerTest : public ::testing::Test {
 protected:
  // The sink captures `this`, so TearDown() has to remove it before the fixture is destroyed. It
  // stays registered across restart(), which the table tests rely on when they read the log in
  // later rows.
  void SetUp() override {
    sink_ = engine::log::addSink([this](engine::LogLevel, std::string_view t) { log.emplace_back(t); });
  }
  void TearDown() override { engine::log::removeSink(sink_); }
  // A new engine: no manager, nothing initialised, networks unstarted (a table's next row).
  void restart() { world_.restart(); }
  static Simulation& sim() { return Simulation::get(); }
  static AdsManager& ads() { return AdsManager::SharedObject(); }
  // Advances the ad simulation, not the engine's scenes. Requests are answered during these
  // frames, so a check placed before pump() sees the state with the fetch still open.
  static void pump(int frames) {
    for (int i = 0; i < frames; ++i) sim().pump();
  }
  // Banners are left out so that the AdMob banner set up by configureAll() can't be mistaken for
  // an interstitial. The list is held in a local so that both iterators come from the same
  // sequence.
  static int onScreen(Network n) {
    const auto s = sim().screen();
    return static_cast<int>(std::count_if(s.begin(), s.end(), [n](const adnetworks::ScreenAd& a) {
      return a.network == n && a.kind != AdKind::Banner;
    }));
  }
  // Compares whole entries, arguments included: "heyzap.start(1)" matches, while "heyzap.start"
  // would count as zero.
  static int journalCount(std::string_view entry) {
    const auto j = sim().journal();
    return static_cast<int>(std::count(j.begin(), j.end(), entry));
  }
  // Has to run before the first Initialize(), since an identifier set afterwards no longer starts
  // its network.
  static void configureAll() {
    AdsManager& m = ads();
    m.admobBannerID = kAdmobUnit;
    m.admobIntertitialID = kAdmobUnit;
    m.HeyzapPublisherID = kHeyzap;
    m.ChartboostAppID = kChartboost;
    m.ChartboostAppSignature = kHeyzap + "01234567";
    m.LeadboltApiKey = kLeadbolt;
    m.AdBuddizPublisherKey = kAdBuddiz;
    m.StartAppID = kStartApp;
    m.StartAppDeveloperID = kStartApp;
    m.UnityAdsId = "1234567";
  }
  // A table's next row: a new engine, every network configured and started under `preset`.
  void startAllConfigured(const char* preset) {
    // The order matters: the preset must be in place before Initialize(), which already makes
    // requests of its own, such as Leadbolt's video pre-cache, and those should be answered under
    // the row's preset.
    restart();
    sim().applyPreset(preset);
    configureAll();
    ads().Initialize();
  }

  // Lines captured since SetUp(). restart() doesn't empty it, so a test comparing the whole log
  // clears it first.
  std::vector<std::string> log;

 private:
  // As a member it exists before SetUp() adds the sink and outlives TearDown(), which removes it.
  testing_support::FreshEngine world_;
  int sink_ = 0;
};

TEST_F(AdsManagerTest, ANetworkStartsOnlyWithAConfiguredIdentifier) {
  // One configurable network. `threshold` is the smallest trimmed length that starts it, and the
  // pointer to member lets one loop write the identifier and read it back for any row.
  struct Row {
    const char* name;
    Field field;
    std::size_t threshold;
    std::function<bool()> started;
  };
  // Unity Ads accepts five characters, the others six. AdBuddiz is judged by its journal entry,
  // and the exact count of one holds because restart() gives every value an unstarted network.
  const Row rows[] = {
      {"Heyzap", &AdsManager::HeyzapPublisherID, 6, [] { return adnetworks::Heyzap::isStarted(); }},
      {"AdMob banner", &AdsManager::admobBannerID, 6, [] { return AdsManager::bannerView() != nullptr; }},
      {"AdMob interstitial", &AdsManager::admobIntertitialID, 6, [] { return AdsManager::admobInterstitial() != nullptr; }},
      {"Chartboost", &AdsManager::ChartboostAppID, 6, [] { return adnetworks::Chartboost::isInitialized(); }},
      {"Leadbolt", &AdsManager::LeadboltApiKey, 6, [] { return adnetworks::Leadbolt::isSessionStarted(); }},
      {"AdBuddiz", &AdsManager::AdBuddizPublisherKey, 6,
       [] { return journalCount("adbuddiz.setAndroidPublisherKey") == 1; }},
      {"Unity Ads", &AdsManager::UnityAdsId, 5, [] { return adnetworks::UnityAds::isInitialized(); }},
  };
  for (const Row& row : rows) {
    // For a threshold of 6 these are "77777" and "777777", one character on either side of the
    // gate.
    const std::string shortId(row.threshold - 1, '7'), id(row.threshold, '7');
    // Characters, not bytes: one short of the threshold in two-byte letters is still too short.
    std::string shortWide;
    // Threshold 6 gives five letters but ten bytes, so a gate that measured std::string::size()
    // would wrongly let this value through.
    for (std::size_t i = 0; i + 1 < row.threshold; ++i) shortWide += "\u00e9";
    struct Value {
      std::string given;
      bool starts;
      std::string stored;
    };
    // Trimming happens before the length test and is kept even when the value is refused: "  77777
    // " has nine characters, is stored as "77777" and starts nothing.
    for (const Value& v : {Value{shortId, false, shortId}, Value{id, true, id}, Value{" \t" + id + "\n ", true, id},
                           Value{"  " + shortId + "  ", false, shortId}, Value{shortWide, false, shortWide},
                           // A no-break or ideographic space pasted with the identifier is white space too.
                           Value{"\u00a0" + id + "\u3000", true, id},
                           Value{"\u2007" + shortId + "\u00a0", false, shortId}}) {
      SCOPED_TRACE(std::string(row.name) + " '" + v.given + "'");
      restart();
      // `.` binds tighter than `.*`, so this reads as ads().*(row.field). The write must follow
      // restart(), or it would go to the previous manager.
      ads().*row.field = v.given;
      ads().Initialize();
      EXPECT_EQ(row.started(), v.starts);
      EXPECT_EQ(ads().*row.field, v.stored) << "trimmed in place";
    }
  }
}

// If StartApp trimmed like the others, " 1234 " would shrink to four characters and the request
// below would not start the connector.
TEST_F(AdsManagerTest, StartAppIdentifiersAreNeverTrimmedAndGateOnTheirRawLength) {
  ads().StartAppID = " 1234 ";  // six characters only with its spaces
  ads().StartAppDeveloperID = " 654321";
  ads().Initialize();
  EXPECT_EQ(ads().StartAppID, " 1234 ");
  EXPECT_EQ(ads().StartAppDeveloperID, " 654321");
  EXPECT_FALSE(adnetworks::StartApp::isStarted()) << "StartApp is not started by initialisation";
  ads().ShowStartAppInterstitial();
  EXPECT_TRUE(adnetworks::StartApp::isStarted()) << "the connector starts on the first request";

  ads().StartAppID = "12345";
  // Drops the entries of the first request, so the count below covers just the one made with five
  // characters.
  sim().clearJournal();
  ads().ShowStartAppInterstitial();
  EXPECT_EQ(journalCount("startapp.loadAd"), 0) << "a later request tests the current value";
}

TEST_F(AdsManagerTest, OnlyTheFirstInitializeStartsTheNetworks) {
  ads().HeyzapPublisherID = kHeyzap;
  ads().Initialize();
  // Set between the two calls: if the second Initialize() did any work, Chartboost would now
  // start.
  ads().ChartboostAppID = kChartboost;
  ads().Initialize();
  EXPECT_EQ(journalCount("heyzap.start(1)"), 1);
  EXPECT_FALSE(adnetworks::Chartboost::isInitialized());
  // The later identifier still passes the gate of later requests.
  ads().ShowChartboostInterstitial();
  // The flag shows that the request got past the identifier gate, although the network itself was
  // not initialised.
  EXPECT_TRUE(ads().pendingChartboost());
}

TEST_F(AdsManagerTest, NothingConfiguredStartsNothingAndEveryRequestReturns) {
  ads().Initialize();
  // The list mixes show, hide, banner and rotation calls; they share one signature, which lets a
  // single loop variable hold them.
  for (auto request : {&AdsManager::ShowAdmobInterstitial, &AdsManager::ShowChartboostInterstitial,
                       &AdsManager::ShowHeyzapInterstitial, &AdsManager::ShowLeadboltInterstitial,
                       &AdsManager::ShowLeadboltVideoAd, &AdsManager::ShowAdBuddizInterstitial,
                       &AdsManager::ShowStartAppInterstitial, &AdsManager::ShowUnityADS, &AdsManager::ShowBanner,
                       &AdsManager::HideBanner, &AdsManager::ShowAutoAd})
    (ads().*request)();
  // Checked before any frame runs: the requests must not reach a network at all, which is stricter
  // than showing no ad.
  EXPECT_TRUE(sim().journal().empty());
  pump(10);
  EXPECT_TRUE(sim().screen().empty());
}

TEST_F(AdsManagerTest, DirectConstructionIsRefusedWithTheErrorLine) {
  AdsManager stray;
  ASSERT_FALSE(log.empty());
  // Read before SharedObject() first runs in this test, so creating the real manager can't append
  // a line after the error.
  EXPECT_EQ(log.back(), "AdsManager: Use 'AdsManager.SharedObject()' instead of new 'AdsManager()'");
  EXPECT_EQ(&AdsManager::SharedObject(), &AdsManager::SharedObject());
  EXPECT_NE(&AdsManager::SharedObject(), &stray);
}

// The calls that differ between networks, as pointers to members, so that the three table tests
// below run identical steps on each row.
struct Interstitial {
  const char* name;
  Network network;
  void (AdsManager::*show)();
  void (AdsManager::*hide)();
  bool (AdsManager::*pending)() const;
  // Whether a failed fetch lowers the pending flag. Where it is false, the request stays open
  // until an ad arrives or a hide call withdraws it.
  bool failureClearsFlag;
};

const Interstitial kInterstitials[] = {
    {"AdMob", Network::AdMob, &AdsManager::ShowAdmobInterstitial, &AdsManager::HideAdmobInterstitial,
     &AdsManager::pendingAdmob, false},  // AdMob has no failure callback
    {"Chartboost", Network::Chartboost, &AdsManager::ShowChartboostInterstitial,
     &AdsManager::HideChartboostInterstitial, &AdsManager::pendingChartboost, true},
    {"Heyzap", Network::Heyzap, &AdsManager::ShowHeyzapInterstitial, &AdsManager::HideHeyzapInterstitial,
     &AdsManager::pendingHeyzap, true},
    {"Leadbolt", Network::Leadbolt, &AdsManager::ShowLeadboltInterstitial, &AdsManager::HideLeadboltInterstitial,
     &AdsManager::pendingLeadbolt, true},
    {"AdBuddiz", Network::AdBuddiz, &AdsManager::ShowAdBuddizInterstitial, &AdsManager::HideAdBuddizInterstitial,
     &AdsManager::pendingAdBuddiz, false},  // a failure to show keeps the flag
    {"StartApp", Network::StartApp, &AdsManager::ShowStartAppInterstitial, &AdsManager::HideStartAppInterstitial,
     &AdsManager::pendingStartApp, true},
};

TEST_F(AdsManagerTest, InterstitialRequestFetchesAndShowsOnArrival) {
  for (const Interstitial& n : kInterstitials) {
    SCOPED_TRACE(n.name);
    // The "sticky" preset leaves a shown ad on screen, so it can still be counted after the hide
    // request and 20 more frames.
    startAllConfigured("sticky");
    (ads().*n.show)();
    // The outer parentheses are required, because a call binds tighter than `.*`.
    EXPECT_TRUE((ads().*n.pending)());
    EXPECT_EQ(onScreen(n.network), 0) << "nothing before the fetch completes";
    pump(20);
    EXPECT_EQ(onScreen(n.network), 1);
    EXPECT_FALSE((ads().*n.pending)());
    (ads().*n.hide)();
    pump(20);
    EXPECT_EQ(onScreen(n.network), 1) << "a hide request never removes a shown ad";
  }
}

TEST_F(AdsManagerTest, HideBeforeTheFetchCompletesPreventsTheAd) {
  for (const Interstitial& n : kInterstitials) {
    SCOPED_TRACE(n.name);
    startAllConfigured("sticky");
    (ads().*n.show)();
    (ads().*n.hide)();
    // The hide call lowers the flag at once, without a frame. The fetch itself goes on, and its
    // ready event then finds no request to serve.
    EXPECT_FALSE((ads().*n.pending)());
    pump(30);
    EXPECT_EQ(onScreen(n.network), 0) << "ready events with no request pending show nothing";
  }
}

TEST_F(AdsManagerTest, AFailedFetchClearsTheFlagExceptForAdMobAndAdBuddiz) {
  for (const Interstitial& n : kInterstitials) {
    SCOPED_TRACE(n.name);
    startAllConfigured("nofill");
    (ads().*n.show)();
    pump(20);
    // Chartboost, with true in the table, must end not pending; AdMob, with false, must still be
    // pending after the same 20 frames.
    EXPECT_EQ((ads().*n.pending)(), !n.failureClearsFlag);
    EXPECT_EQ(onScreen(n.network), 0);
  }
}

TEST_F(AdsManagerTest, HideClearsTheFlagEvenForAnUnconfiguredNetwork) {
  sim().applyPreset("nofill");
  ads().AdBuddizPublisherKey = kAdBuddiz;
  ads().Initialize();
  ads().ShowAdBuddizInterstitial();
  ASSERT_TRUE(ads().pendingAdBuddiz());
  // Empties the optional after the request was made. A hide call that tested the identifier first
  // would return early here and leave the flag up.
  ads().AdBuddizPublisherKey.reset();
  ads().HideAdBuddizInterstitial();
  EXPECT_FALSE(ads().pendingAdBuddiz());
}

TEST_F(AdsManagerTest, AdMobAlreadyLoadedShowsAtOnceAndLeavesTheFlag) {
  ads().admobIntertitialID = kAdmobUnit;
  ads().Initialize();
  // Lets the load begun by Initialize() finish, so the request finds an ad ready and takes the
  // direct path instead of waiting for arrival.
  pump(5);
  ASSERT_TRUE(AdsManager::admobInterstitial()->isLoaded());
  ads().ShowAdmobInterstitial();
  EXPECT_EQ(onScreen(Network::AdMob), 1) << "without waiting for a frame";
  // A flag left up here would make the next loaded ad appear without a request.
  EXPECT_FALSE(ads().pendingAdmob());
}

TEST_F(AdsManagerTest, LeadboltVideoCacheEventTriggersThePendingInterstitial) {
  // Keeps the ad on screen through the 20 frames below, so it can still be counted.
  sim().backend(Network::Leadbolt).closeAfterFrames = -1;
  ads().LeadboltApiKey = kLeadbolt;
  ads().Initialize();  // pre-caches "video"
  sim().backend(Network::Leadbolt).fill = adnetworks::Fill::Silent;  // the "inapp" pre-cache never answers
  ads().ShowLeadboltInterstitial();
  // Applies to requests made from here on. The test depends on the silent "inapp" request staying
  // unanswered, which leaves the video's cache event as the trigger.
  sim().backend(Network::Leadbolt).fill = adnetworks::Fill::Fills;
  pump(20);
  EXPECT_FALSE(ads().pendingLeadbolt());
  ASSERT_EQ(onScreen(Network::Leadbolt), 1);
  EXPECT_EQ(sim().screen()[0].placement, "inapp") << "the interstitial module, on the video module's event";
}

TEST_F(AdsManagerTest, AdBuddizFailureKeepsTheFlagSoTheNextCacheShows) {
  sim().backend(Network::AdBuddiz).closeAfterFrames = -1;
  sim().backend(Network::AdBuddiz).fill = adnetworks::Fill::Silent;
  ads().AdBuddizPublisherKey = kAdBuddiz;
  ads().Initialize();
  ads().ShowAdBuddizInterstitial();  // nothing cached: the show fails
  pump(20);
  EXPECT_TRUE(ads().pendingAdBuddiz());
  EXPECT_EQ(onScreen(Network::AdBuddiz), 0);
  sim().backend(Network::AdBuddiz).fill = adnetworks::Fill::Fills;
  // Asks the network directly, not the manager. With no second show call, the flag kept from the
  // failed request is what brings the ad up. Fill has to be switched back first, or this request
  // would go unanswered too.
  adnetworks::AdBuddiz::cacheAds();
  pump(20);
  EXPECT_EQ(onScreen(Network::AdBuddiz), 1);
  EXPECT_FALSE(ads().pendingAdBuddiz());
}

// The rotation has six steps and moves on even when a step's network has no identifier, so AdMob's
// turn comes on calls 1, 1 + 6 = 7 and 7 + 6 = 13.
TEST_F(AdsManagerTest, RotationWithOnlyAdMobShowsOnTheFirstSeventhAndThirteenthCall) {
  sim().applyPreset("sticky");
  ads().admobIntertitialID = kAdmobUnit;
  ads().Initialize();
  std::vector<int> shownOn;
  for (int call = 1; call <= 13; ++call) {
    // Sticky ads pile up, so a show is recognised by the count rising (0 to 1, 1 to 2, 2 to 3),
    // not by its being nonzero.
    const int before = onScreen(Network::AdMob);
    ads().ShowAutoAd();
    pump(10);
    if (onScreen(Network::AdMob) > before) shownOn.push_back(call);
  }
  EXPECT_EQ(shownOn, (std::vector<int>{1, 7, 13}));
  // Thirteen calls are two full rounds of six plus one, which leaves the wrapped counter at 1.
  EXPECT_EQ(AdsManager::adNumber(), 1);
}

TEST_F(AdsManagerTest, BannerIsCreatedHiddenAtItsPositionAndFollowsShowAndHide) {
  ads().HideBanner();  // no banner: nothing happens
  ads().admobBannerID = kAdmobUnit;
  // Must be set before Initialize(), which creates the banner at its position.
  ads().showBannerAtTop = true;
  ads().Initialize();
  ASSERT_NE(AdsManager::bannerView(), nullptr);
  EXPECT_EQ(AdsManager::bannerView()->position(), adnetworks::AdPosition::Top);
  pump(5);
  EXPECT_TRUE(sim().screen().empty()) << "hidden until ShowBanner()";
  ads().ShowBanner();
  // Uses the full screen list because onScreen() skips banners. The assertion also guards the
  // index on the next line.
  ASSERT_EQ(sim().screen().size(), 1u);
  EXPECT_EQ(sim().screen()[0].placement, "top");
  ads().HideBanner();
  // No frame is pumped: hiding a banner takes effect at once, whereas an interstitial already
  // shown ignores its hide call.
  EXPECT_TRUE(sim().screen().empty());
}

TEST_F(AdsManagerTest, UnityVideoShowsOnlyWhenReady) {
  ads().UnityAdsId = "12345";
  ads().Initialize();
  // No frame has run since Initialize(), so no video is ready yet.
  ads().ShowUnityADS();
  EXPECT_EQ(onScreen(Network::UnityAds), 0);
  pump(5);
  ads().ShowUnityADS();
  EXPECT_EQ(onScreen(Network::UnityAds), 1);
}

}  // namespace

namespace {

class AdsManagerPlatformTest : public AdsManagerTest {
 protected:
  // Looks the settings up on each call, so it reads the current store after a restart().
  static int status() { return engine::settings().getInt("RewardedVideoStatus"); }
};

TEST_F(AdsManagerPlatformTest, RewardedVideoStoresFourAtOnceThenTheOutcome) {
  struct Row {
    adnetworks::VideoOutcome outcome;
    int stored;
    const char* name;
    const char* warning;
  };
  const Row rows[] = {{adnetworks::VideoOutcome::Finished, 1, "Finished", "Video completed."},
                      {adnetworks::VideoOutcome::Skipped, 2, "Skipped", "Video was skipped."},
                      {adnetworks::VideoOutcome::Failed, 3, "Failed", "Video failed to show."}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    restart();
    // Clears the previous row's outcome, so the 4 read below must come from this row's call.
    engine::settings().setInt("RewardedVideoStatus", 0);
    log.clear();
    ads().UnityAdsId = "12345";
    ads().Initialize();
    ads().showUnityRewardedVideo();
    EXPECT_EQ(status(), 4) << "nothing ready yet";
    EXPECT_EQ(log, std::vector<std::string>{"UnityAD Failed to Fetch"});
    // Chosen before the video is shown, since the outcome is reported when it ends.
    sim().backend(Network::UnityAds).video = row.outcome;
    pump(5);
    // Removes the fetch failure line, so the final comparison can demand exactly the outcome's
    // name followed by its warning.
    log.clear();
    ads().showUnityRewardedVideo();
    EXPECT_EQ(status(), 4) << "stored only when the video ends";
    // Runs just the frames the video lasts: the outcome has to be stored by its closing frame, not
    // some time later.
    pump(sim().backend(Network::UnityAds).closeAfterFrames);
    EXPECT_EQ(status(), row.stored);
    EXPECT_EQ(log, (std::vector<std::string>{row.name, row.warning}));
  }
}

TEST_F(AdsManagerPlatformTest, OneStoredOutcomePerVideoAndOneHandlerForAll) {
  // Makes the network report completion more than once for a single video, which the manager must
  // log and otherwise ignore.
  sim().backend(Network::UnityAds).repeatCompletion = true;
  ads().UnityAdsId = "12345";
  ads().Initialize();
  pump(5);
  ads().showUnityRewardedVideo();
  const auto* handler = AdsManager::rewardedResultHandler();
  ASSERT_NE(handler, nullptr);
  pump(100);
  EXPECT_EQ(status(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"Finished", "Video completed.",
                                           "Rewarded video result reported again for the same video; ignored."}));
  // The game grants the reward and resets; the stale second report must not bring it back.
  engine::settings().setInt("RewardedVideoStatus", 0);
  // The guard against repeats has to be rearmed for each video, or this one's first report would
  // be dropped as a duplicate and the status would not return to 1.
  ads().showUnityRewardedVideo();
  EXPECT_EQ(AdsManager::rewardedResultHandler(), handler);
  pump(100);
  EXPECT_EQ(status(), 1) << "the next video is stored as usual";
}

TEST_F(AdsManagerPlatformTest, DirectConstructionQuitsTheApplication) {
  // Declared before the manager so that it is the engine asked to quit, and destroyed after it.
  engine::Engine world;
  AdsManager stray;
  EXPECT_TRUE(world.quitRequested());
}

TEST_F(AdsManagerPlatformTest, ChartboostAndLeadboltGetTheirOwnKeptObjects) {
  // A local engine gives the test something to search by name. It must exist before ads() is first
  // called, so that the objects made by Initialize() land in it.
  engine::Engine world;
  configureAll();
  ads().Initialize();
  for (const char* name : {"Chartboost", "AppTrackerAndroid"}) {
    SCOPED_TRACE(name);
    engine::SceneObject* obj = world.find(name);
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->persistent());
  }
  // Safe to dereference, because the loop above ends the test if either object is absent. The
  // components are checked per object to show that the two SDKs don't share one.
  EXPECT_NE(world.find("Chartboost")->getComponent<adnetworks::ChartboostSdk>(), nullptr);
  EXPECT_NE(world.find("AppTrackerAndroid")->getComponent<adnetworks::LeadboltSdk>(), nullptr);
}

}  // namespace
