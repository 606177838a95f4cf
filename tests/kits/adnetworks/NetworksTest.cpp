// Every network through its own facade: request, ready after the set frames, show, close; and
// the same requests when nothing fills.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kits/adnetworks/AdBuddiz.h"
#include "kits/adnetworks/AdMob.h"
#include "kits/adnetworks/Chartboost.h"
#include "kits/adnetworks/Heyzap.h"
#include "kits/adnetworks/Leadbolt.h"
#include "kits/adnetworks/StartApp.h"
#include "kits/adnetworks/UnityAds.h"
#include "tests/kits/adnetworks/AdTestSupport.h"

using namespace adnetworks;
using Strings = std::vector<std::string>;

namespace {

// StartApp answers through a listener object instead of a registered callback, so this one turns
// its two answers into the same kind of strings the other networks record. `out` is null until
// cases() points it at the fixture's events, so cases() has to run before an answer can arrive.
struct Listener : StartAppAdEventListener {
  Strings* out = nullptr;
  void onReceiveAd() override { out->push_back("received"); }
  void onFailedToReceiveAd() override { out->push_back("notReceived"); }
};

// One row of the tables below: a network's life cycle as closures, plus the exact events expected
// at each stage. The tests call start, request and show in that order, and a row may leave `ready`
// empty, which is why they check it before calling it.
struct Case {
  std::string name;
  Network network;
  std::function<void()> start;    // start the network and register its callbacks
  std::function<void()> request;  // fetch one ad
  std::function<bool()> ready;    // the network's own readiness answer, where it has one
  std::function<void()> show;
  Strings onReady;   // callbacks when the fetch fills
  // Holds only what the show adds. The events are not cleared between fetch and show, so the test
  // compares against onReady followed by this list.
  Strings onClose;   // callbacks from the show until the ad has closed
  Strings onNofill;  // callbacks of request + show when nothing fills
};

class NetworksTest : public adtest::AdKitTest {
 protected:
  // Created by the AdMob row's start, and its request, ready and show dereference it, so start
  // must run first. As a member of the derived fixture it is destroyed before the engine held by
  // the base class.
  std::unique_ptr<AdMobInterstitial> admob;
  Listener startAppListener;

  // Builds the rows anew for each test. The closures keep pointers to the fixture and its events,
  // not copies, so a test may clear the events between rows but must not use a row after the
  // fixture is gone.
  std::vector<Case> cases() {
    Strings* ev = &events;
    startAppListener.out = ev;
    // Shared by both Heyzap rows, which copy it into their start closures. It records the state
    // and drops the second argument.
    auto heyzapListener = [ev](std::string_view state, std::string_view) { ev->push_back(std::string(state)); };
    return {
        {"AdMob", Network::AdMob,
         [this, ev] {
           admob = std::make_unique<AdMobInterstitial>("unit");
           admob->onAdLoaded.add([ev](AdMobInterstitial&, const AdEventArgs&) { ev->push_back("loaded"); });
         },
         [this] { admob->loadAd(AdRequest{}); }, [this] { return admob->isLoaded(); }, [this] { admob->show(); },
         {"loaded"}, {}, {}},
        {"Chartboost", Network::Chartboost,
         [ev] {
           Chartboost::init();
           // This row has no readiness question, so the cached event, which carries the location's
           // name, is its only sign that the fetch filled.
           Chartboost::didCacheInterstitial().add([ev](const CBLocation& l) { ev->push_back("cached:" + l.name); });
           Chartboost::didFailToLoadInterstitial().add([ev](const CBLocation& l, CBImpressionError e) {
             // The reason becomes part of the text, so a failure for another cause would not
             // match. The no-fill list holds this entry twice, over the cache request and the
             // show.
             ev->push_back("failed:" + l.name + (e == CBImpressionError::NoAdFound ? ":NoAdFound" : ":other"));
           });
         },
         [] { Chartboost::cacheInterstitial(CBLocation::Default()); }, {},
         [] { Chartboost::showInterstitial(CBLocation::Default()); }, {"cached:Default"}, {},
         {"failed:Default:NoAdFound", "failed:Default:NoAdFound"}},
        {"Heyzap interstitial", Network::Heyzap,
         [=] {
           // With automatic fetching left on, Heyzap would fetch by itself, and again after a
           // show, so the events would no longer follow from this row's own request.
           Heyzap::start("publisher", Heyzap::kFlagDisableAutomaticFetching);
           HeyzapInterstitial::setDisplayListener(heyzapListener);
         },
         [] { HeyzapInterstitial::fetch(); }, [] { return HeyzapInterstitial::isAvailable(); },
         [] { HeyzapInterstitial::show(); }, {"available"}, {"show", "hide"}, {"fetch_failed", "failed"}},
        {"Heyzap incentivized", Network::Heyzap,
         [=] {
           Heyzap::start("publisher", Heyzap::kFlagDisableAutomaticFetching);
           // Same listener as for the interstitial, but a completed view here reports its result
           // between "show" and "hide".
           HeyzapIncentivized::setDisplayListener(heyzapListener);
         },
         [] { HeyzapIncentivized::fetch(); }, [] { return HeyzapIncentivized::isAvailable(); },
         [] { HeyzapIncentivized::show(); }, {"available"}, {"show", "incentivized_result_complete", "hide"},
         {"fetch_failed", "failed"}},
        {"Leadbolt inapp", Network::Leadbolt,
         [ev] {
           Leadbolt::startSession("key");
           Leadbolt::onModuleCachedEvent().add([ev](const std::string& p) { ev->push_back("cached:" + p); });
           Leadbolt::onModuleFailedEvent().add([ev](const std::string& p, const std::string&, bool cached) {
             // The flag tells which step failed: true gives ":cached", false ":display". Without a
             // fill the row expects one of each, first from caching and then from showing.
             ev->push_back("failed:" + p + (cached ? ":cached" : ":display"));
           });
           Leadbolt::onModuleLoadedEvent().add([ev](const std::string& p) { ev->push_back("loaded:" + p); });
           Leadbolt::onModuleClosedEvent().add([ev](const std::string& p) { ev->push_back("closed:" + p); });
           // Registered although the row expects no media event: if "inapp" raised one, the
           // comparison of the whole list would fail.
           Leadbolt::onMediaFinished().add([ev](bool done) { ev->push_back(done ? "media:done" : "media:cut"); });
         },
         [] { Leadbolt::loadModuleToCache("inapp"); }, [] { return Leadbolt::isCached("inapp"); },
         [] { Leadbolt::loadModule("inapp"); }, {"cached:inapp"}, {"loaded:inapp", "closed:inapp"},
         {"failed:inapp:cached", "failed:inapp:display"}},
        {"Leadbolt video", Network::Leadbolt,
         [ev] {
           Leadbolt::startSession("key");
           Leadbolt::onModuleCachedEvent().add([ev](const std::string& p) { ev->push_back("cached:" + p); });
           Leadbolt::onModuleLoadedEvent().add([ev](const std::string& p) { ev->push_back("loaded:" + p); });
           Leadbolt::onModuleClosedEvent().add([ev](const std::string& p) { ev->push_back("closed:" + p); });
           // For a video the media result is expected after the closed event, not before it. This
           // row registers no failure callback, which is why its no-fill list is empty.
           Leadbolt::onMediaFinished().add([ev](bool done) { ev->push_back(done ? "media:done" : "media:cut"); });
         },
         [] { Leadbolt::loadModuleToCache("video"); }, [] { return Leadbolt::isCached("video"); },
         [] { Leadbolt::loadModule("video"); }, {"cached:video"}, {"loaded:video", "closed:video", "media:done"},
         {}},
        {"AdBuddiz", Network::AdBuddiz,
         [ev] {
           AdBuddiz::setAndroidPublisherKey("key");
           AdBuddiz::didCacheAd().add([ev] { ev->push_back("cached"); });
           // The only event expected without a fill. It comes from the show; the unanswered cache
           // request adds nothing to the list.
           AdBuddiz::didFailToShowAd().add([ev](const std::string& e) { ev->push_back("failToShow:" + e); });
           AdBuddiz::didShowAd().add([ev] { ev->push_back("shown"); });
           AdBuddiz::didClick().add([ev] { ev->push_back("click"); });
           AdBuddiz::didHideAd().add([ev] { ev->push_back("hidden"); });
         },
         [] { AdBuddiz::cacheAds(); }, [] { return AdBuddiz::isReadyToShowAd(); }, [] { AdBuddiz::showAd(); },
         {"cached"}, {"shown", "hidden"}, {"failToShow:NO_MORE_AVAILABLE_ADS"}},
        {"StartApp", Network::StartApp,
         [] { StartApp::setIdentitySource([] { return StartAppIdentity{"123456", "654321"}; }); },
         [this] { StartApp::loadAd(startAppListener); }, [] { return StartApp::isLoaded(); },
         [] { StartApp::showAd(); }, {"received"}, {}, {"notReceived"}},
        {"Unity Ads", Network::UnityAds, [] { UnityAds::initialize("12345", false); }, [] {},
         [] { return UnityAds::isReady(); },
         [ev] {
           // The result goes to the callback passed with this show, not to one registered at
           // start. The row's request is an empty function because initialize() already sets the
           // fetch going, so the frames to readiness count from start.
           UnityAds::show(ShowOptions{[ev](ShowResult r) { ev->push_back(std::string(showResultName(r))); }});
         },
         {}, {"Finished"}, {"Failed"}},
    };
  }
};

// With 4 frames to ready and 3 to close, three pumps must leave the ad unready and the fourth
// fills it; after the show two pumps leave it on screen and the third closes it.
TEST_F(NetworksTest, RequestReadyAfterFramesShowThenClose) {
  constexpr int kReady = 4, kClose = 3;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // Some networks have two rows. Without a restart the callbacks of the earlier row could still
    // be registered and record events twice. The timing is set afterwards so that it reaches the
    // restarted back end.
    restart();
    events.clear();
    timing(kReady, kClose);
    c.start();
    c.request();
    pump(kReady - 1);
    if (c.ready) {
      EXPECT_FALSE(c.ready()) << "ready too early";
    }
    EXPECT_TRUE(events.empty());
    pump();
    if (c.ready) {
      EXPECT_TRUE(c.ready());
    }
    EXPECT_EQ(events, c.onReady);

    c.show();
    // No pump has run since the show, so the list must still be just the fetch's events.
    EXPECT_EQ(events, c.onReady) << "a show calls back only from a later pump";
    ASSERT_EQ(sim().screen().size(), 1u);
    EXPECT_EQ(sim().screen()[0].network, c.network);
    if (c.ready) {
      EXPECT_FALSE(c.ready()) << "the shown ad is used up";
    }
    pump(kClose - 1);
    EXPECT_EQ(sim().screen().size(), 1u);
    pump();
    EXPECT_TRUE(sim().screen().empty()) << "closes after " << kClose << " frames";
    // The events have piled up since the row began. For the Heyzap interstitial that makes
    // "available", "show", "hide".
    Strings expected = c.onReady;
    expected.insert(expected.end(), c.onClose.begin(), c.onClose.end());
    EXPECT_EQ(events, expected);
  }
}

TEST_F(NetworksTest, NothingFillsReportsFailuresAndShowsNothing) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    restart();
    events.clear();
    timing(2, 3);
    // Must follow timing(), which replaces every network's settings with a mostly default Backend
    // and would undo the preset.
    sim().applyPreset("nofill");
    c.start();
    c.request();
    pump(50);
    if (c.ready) {
      EXPECT_FALSE(c.ready());
    }
    c.show();
    pump(50);
    // Covers request and show together. An empty expected list, as for AdMob, means that none of
    // the callbacks the row registered may run.
    EXPECT_EQ(events, c.onNofill);
    EXPECT_TRUE(sim().screen().empty());
  }
}

// Stops at the request and never shows, so it checks that an unanswered fetch gives neither a
// success nor a failure, even after 100 frames.
TEST_F(NetworksTest, SilentNetworksNeverCallBack) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    restart();
    events.clear();
    sim().applyPreset("silent");
    c.start();
    c.request();
    pump(100);
    if (c.ready) {
      EXPECT_FALSE(c.ready());
    }
    EXPECT_TRUE(events.empty());
    // An unanswered request must not keep the simulation busy either.
    EXPECT_TRUE(sim().idle());
  }
}

}  // namespace
