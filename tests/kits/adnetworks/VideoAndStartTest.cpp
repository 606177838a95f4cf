// Unity Ads results, StartApp's start-up check, the AdMob banner and the AdMob demo component.
#include <optional>

#include "kits/adnetworks/AdMob.h"
#include "kits/adnetworks/AdMobInterstitialDemo.h"
#include "kits/adnetworks/Heyzap.h"
#include "kits/adnetworks/Leadbolt.h"
#include "kits/adnetworks/StartApp.h"
#include "kits/adnetworks/UnityAds.h"
#include "tests/kits/adnetworks/AdTestSupport.h"

using namespace adnetworks;
using Strings = std::vector<std::string>;

namespace {

// Runs the ad networks against a simulated backend and compares what their callbacks, the log and
// the simulated screen report. A test sets the delays with timing, starts a network or requests an
// ad, then advances with pump, because results arrive during pumps and not inside the call that
// asked for them. Callback results collect in events and log text in logLines, both compared in
// order. Tests with several rows call restart first so that one row's network state does not reach
// the next.
class VideoAndStartTest : public adtest::AdKitTest {};

TEST_F(VideoAndStartTest, UnityAdsReportsEachOutcomeToTheResultCallback) {
  struct Row {
    const char* name;
    VideoOutcome outcome;
    bool twice;
    Strings results;
    bool wasOnScreen;
  };
  const Row rows[] = {
      {"finished", VideoOutcome::Finished, false, {"Finished"}, true},
      {"skipped", VideoOutcome::Skipped, false, {"Skipped"}, true},
      {"failed", VideoOutcome::Failed, false, {"Failed"}, false},
      {"reported twice", VideoOutcome::Finished, true, {"Finished", "Finished"}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    restart();
    // Each row needs an empty list: otherwise the skipped row would compare {"Finished",
    // "Skipped"} with {"Skipped"}.
    events.clear();
    // The video is ready 2 pumps after initialize, and its result is in 4 pumps after show.
    timing(2, 4);
    sim().backend(Network::UnityAds).video = row.outcome;
    sim().backend(Network::UnityAds).repeatCompletion = row.twice;
    ASSERT_TRUE(UnityAds::isSupported());
    UnityAds::initialize("12345", false);
    pump(2);
    ASSERT_TRUE(UnityAds::isReady());
    UnityAds::show(ShowOptions{[&](ShowResult r) { events.push_back(std::string(showResultName(r))); }});
    // A failed video never comes up on screen, yet its callback still gets "Failed" within the
    // same 4 pumps.
    EXPECT_EQ(sim().showing(Network::UnityAds, AdKind::Video), row.wasOnScreen);
    pump(4);
    EXPECT_EQ(events, row.results);
    EXPECT_TRUE(sim().screen().empty());
    pump(2);
    EXPECT_TRUE(UnityAds::isReady()) << "the next video is fetched by itself";
  }
}

TEST_F(VideoAndStartTest, UnityAdsWithoutCallbackUnsupportedAndNotReady) {
  timing(2, 2);
  // This runs before initialize, so no video can be ready.
  UnityAds::show(ShowOptions{[&](ShowResult r) { events.push_back(std::string(showResultName(r))); }});
  pump();
  EXPECT_EQ(events, Strings{"Failed"}) << "nothing ready: fails, from the next pump";

  UnityAds::initialize("12345", true);
  EXPECT_TRUE(UnityAds::testMode());
  pump(2);
  UnityAds::show();  // no options: plays, nobody is told
  EXPECT_TRUE(sim().showing(Network::UnityAds, AdKind::Video));
  pump(2);
  EXPECT_TRUE(sim().screen().empty());

  restart();
  sim().applyPreset("unsupported");
  EXPECT_FALSE(UnityAds::isSupported());
  UnityAds::initialize("12345", false);
  EXPECT_FALSE(UnityAds::isInitialized());
}

struct Listener : StartAppAdEventListener {
  int received = 0;
  void onReceiveAd() override { ++received; }
  void onFailedToReceiveAd() override {}
};

TEST_F(VideoAndStartTest, StartAppStartsOnFirstRequestAndRefusesAShortApplicationId) {
  struct Row {
    std::optional<std::string> appId;
    bool starts;
  };
  // The limit is 6 characters, counted as they stand: " 12345" passes because its leading space is
  // the sixth. A null id is refused just like an empty or short one.
  const Row rows[] = {{std::nullopt, false}, {"", false}, {"12345", false}, {"123456", true}, {" 12345", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.appId.value_or("<null>"));
    restart();
    std::optional<std::string> current = row.appId;
    // The lambda holds current by reference, so the id assigned further down reaches StartApp
    // without setting the source again.
    StartApp::setIdentitySource([&current] { return StartAppIdentity{current, "654321"}; });
    Listener listener;
    EXPECT_FALSE(StartApp::isStarted()) << "nothing starts before the first request";
    if (!row.starts) {
      try {
        StartApp::loadAd(listener);
        // Reached only when loadAd does not throw, which would otherwise let the row pass
        // unnoticed.
        ADD_FAILURE() << "expected an argument error";
      } catch (const ArgumentError& e) {
        EXPECT_STREQ(e.what(), "StartApp: StartAppID is missing or shorter than 6 characters");
      }
      EXPECT_THROW(StartApp::showAd(), ArgumentError);
      EXPECT_FALSE(StartApp::isStarted());
      current = "123456";  // fixed later: the next request starts it
    }
    StartApp::loadAd(listener);
    EXPECT_TRUE(StartApp::isStarted());
    pump(3);
    // Exactly one answer, also in the rows refused at first: the refused loadAd left no request
    // behind that would notify the listener a second time.
    EXPECT_EQ(listener.received, 1);
    EXPECT_TRUE(StartApp::showAd());
  }
}

TEST_F(VideoAndStartTest, StartAppForgetsADestroyedListener) {
  StartApp::setIdentitySource([] { return StartAppIdentity{"123456", "654321"}; });
  {
    // The listener's scope ends before any pump, so it is destroyed while its request is still
    // pending.
    Listener gone;
    StartApp::loadAd(gone);
  }
  pump(3);  // its answer is dropped, not delivered to freed memory
  // Only the notification is lost; the ad itself still loads and can be used.
  EXPECT_TRUE(StartApp::isLoaded());
}

TEST_F(VideoAndStartTest, AdMobBannerIsOnScreenOnlyWhileShownAndLoaded) {
  timing(2, 2);
  AdMobBanner banner("unit", AdSize::Banner, AdPosition::Top);
  banner.loadAd(AdRequest{});
  // Hiding while the load is still running must last: the banner finishes loading 2 pumps later
  // and stays off screen until show, which then needs no further pump.
  banner.hide();
  pump(2);
  EXPECT_TRUE(banner.isLoaded());
  EXPECT_TRUE(sim().screen().empty());
  banner.show();
  ASSERT_EQ(sim().screen().size(), 1u);
  EXPECT_EQ(sim().screen()[0].kind, AdKind::Banner);
  EXPECT_EQ(sim().screen()[0].placement, "top");
  banner.hide();
  EXPECT_TRUE(sim().screen().empty());
}

TEST_F(VideoAndStartTest, AdMobDemoShowsALoadedInterstitialOrSaysItIsNotReady) {
  timing(3, 2);
  AdMobInterstitialDemo demo;
  demo.showInterstitial();
  demo.requestInterstitial();
  // One pump short of the 3 a load takes, so the second message comes from a request still under
  // way and the first from having made no request at all.
  pump(2);
  demo.showInterstitial();
  EXPECT_EQ(logLines, (Strings{"Interstitial is not ready yet.", "Interstitial is not ready yet."}));
  EXPECT_TRUE(sim().screen().empty());
  pump();
  demo.showInterstitial();
  EXPECT_TRUE(sim().showing(Network::AdMob, AdKind::Interstitial));
  // Still the two earlier lines: a successful show logs nothing.
  EXPECT_EQ(logLines.size(), 2u);
}

TEST_F(VideoAndStartTest, LeadboltDisplaysAnUncachedModuleAfterFetchingIt) {
  timing(3, 2);
  Leadbolt::startSession("key");
  Leadbolt::onModuleLoadedEvent().add([&](const std::string& p) { events.push_back("loaded:" + p); });
  Leadbolt::onMediaFinished().add([&](bool done) { events.push_back(done ? "done" : "cut"); });
  sim().backend(Network::Leadbolt).video = VideoOutcome::Skipped;
  Leadbolt::loadModule("video");
  pump(2);
  EXPECT_TRUE(sim().screen().empty());
  // The third pump completes the fetch, and the video appears without a second call to loadModule.
  pump();
  EXPECT_TRUE(sim().showing(Network::Leadbolt, AdKind::Video));
  pump(2);
  // The load is reported before the end of playback, and a skipped video arrives as false, hence
  // "cut".
  EXPECT_EQ(events, (Strings{"loaded:video", "cut"}));
}

}  // namespace
