// The simulated back end itself: callbacks only inside pump(), faulty callbacks isolated,
// presets by name.
#include <stdexcept>

#include "kits/adnetworks/AdBuddiz.h"
#include "kits/adnetworks/Chartboost.h"
#include "kits/adnetworks/Heyzap.h"
#include "kits/adnetworks/Leadbolt.h"
#include "kits/adnetworks/UnityAds.h"
#include "tests/kits/adnetworks/AdTestSupport.h"

using namespace adnetworks;

namespace {

class SimulationTest : public adtest::AdKitTest {};

TEST_F(SimulationTest, CallbacksArriveOnlyDuringPump) {
  timing(1, 1);
  // Checks inPump() at the moment the callback runs; looking at the events afterwards could not
  // tell when they were added.
  auto note = [&](const char* what) {
    EXPECT_TRUE(sim().inPump()) << what;
    events.push_back(what);
  };
  Chartboost::init();
  Chartboost::didCacheInterstitial().add([&](const CBLocation&) {
    note("chartboost");
    // Asked again from inside a callback: the answer waits for the next pump.
    Chartboost::cacheInterstitial(CBLocation::Default());
  });
  Leadbolt::startSession("key");
  Leadbolt::onModuleCachedEvent().add([&](const std::string&) { note("leadbolt"); });
  AdBuddiz::setAndroidPublisherKey("key");
  AdBuddiz::didCacheAd().add([&] { note("adbuddiz"); });

  // With one frame to ready, the next pump answers all three requests, and in this order.
  Chartboost::cacheInterstitial(CBLocation::Default());
  Leadbolt::loadModuleToCache("inapp");
  AdBuddiz::cacheAds();
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(AdBuddiz::isReadyToShowAd()) << "readiness also changes between frames only";
  pump();
  EXPECT_EQ(events, (std::vector<std::string>{"chartboost", "leadbolt", "adbuddiz"})) << "in request order";
  pump();
  // The fourth event is Chartboost's answer to the request made inside its own callback. The other
  // two networks asked once and add nothing.
  EXPECT_EQ(events.size(), 4u);
}

TEST_F(SimulationTest, AThrowingCallbackEndsOnlyItself) {
  timing(1, 1);
  Chartboost::init();
  Chartboost::didCacheInterstitial().add([](const CBLocation&) { throw std::runtime_error("boom"); });
  AdBuddiz::setAndroidPublisherKey("key");
  AdBuddiz::didCacheAd().add([&] { events.push_back("adbuddiz"); });
  // Requested first so that the throwing callback runs before AdBuddiz's; the other way round, the
  // test would not show that the pump carries on after the exception.
  Chartboost::cacheInterstitial(CBLocation::Default());
  AdBuddiz::cacheAds();
  pump();
  // The next network's callback still runs.
  EXPECT_EQ(events, (std::vector<std::string>{"adbuddiz"}));
  // Compares the whole log, so the failure must be reported exactly once. The "error: " prefix
  // comes from the fixture's sink.
  EXPECT_EQ(logLines, (std::vector<std::string>{"error: adnetworks: a chartboost callback failed: boom"}));
}

TEST_F(SimulationTest, PresetsByNameAndPerNetwork) {
  // The bare name applies to all networks and the named entry then replaces it for one: AdMob
  // fails to fill, while Unity Ads fills and has its video skipped.
  ASSERT_TRUE(sim().applyPreset("nofill, unityads=skip"));
  EXPECT_EQ(sim().backend(Network::AdMob).fill, Fill::Fails);
  EXPECT_EQ(sim().backend(Network::UnityAds).fill, Fill::Fills);
  EXPECT_EQ(sim().backend(Network::UnityAds).video, VideoOutcome::Skipped);

  // Also sets the state that the bad presets below must leave alone.
  ASSERT_TRUE(sim().applyPreset("slow"));
  EXPECT_GE(sim().backend(Network::Heyzap).readyAfterFrames, 300);

  // The second entry starts with a valid part, so it shows that a list is applied as a whole or
  // not at all.
  for (const char* bad : {"full", "nofill,admob=", "mopub=fill", ""}) {
    SCOPED_TRACE(bad);
    logLines.clear();
    EXPECT_FALSE(sim().applyPreset(bad));
    EXPECT_EQ(logLines.size(), 1u);
    // An override that reached AdMob alone could set these two apart; the next check catches a
    // change made to both.
    EXPECT_EQ(sim().backend(Network::AdMob).readyAfterFrames, sim().backend(Network::Heyzap).readyAfterFrames);
    EXPECT_GE(sim().backend(Network::AdMob).readyAfterFrames, 300) << "a bad preset changes nothing";
  }
  for (auto name : Simulation::presetNames()) EXPECT_TRUE(Simulation::preset(name).has_value()) << name;
}

TEST_F(SimulationTest, ThePlayerClosesAStickyAdAndClicksReachTheNetwork) {
  sim().applyPreset("sticky");
  AdBuddiz::setAndroidPublisherKey("key");
  AdBuddiz::didClick().add([&] { events.push_back("click"); });
  AdBuddiz::didHideAd().add([&] { events.push_back("hidden"); });
  AdBuddiz::cacheAds();
  pump(3);
  AdBuddiz::showAd();
  // Far beyond an ordinary closing time, so only the player's action can be what takes the ad
  // down.
  pump(1000);
  ASSERT_TRUE(sim().showing(Network::AdBuddiz, AdKind::Interstitial)) << "stays up until closed";
  EXPECT_TRUE(sim().clickTop());
  EXPECT_TRUE(sim().closeTop());
  // The screen empties at once, while the click and hidden callbacks wait for the next pump.
  EXPECT_TRUE(sim().screen().empty());
  EXPECT_TRUE(events.empty());
  pump();
  EXPECT_EQ(events, (std::vector<std::string>{"click", "hidden"}));
  // Nothing is left on screen, so there is nothing to close.
  EXPECT_FALSE(sim().closeTop());
}

TEST_F(SimulationTest, AShownAdSaysWhichPumpClosesItByItself) {
  struct Case {
    const char* preset;
    bool closes;
  };
  for (Case c : {Case{"fill", true}, Case{"skip", true}, Case{"sticky", false}}) {
    SCOPED_TRACE(c.preset);
    sim().applyPreset(c.preset);
    AdBuddiz::setAndroidPublisherKey("key");
    AdBuddiz::cacheAds();
    pump(3);
    AdBuddiz::showAd();
    ASSERT_EQ(sim().screen().size(), 1u);
    const std::uint64_t at = sim().screen()[0].closesAtFrame;
    if (!c.closes) {
      // Zero stands for an ad that does not close by itself.
      EXPECT_EQ(at, 0u);
      EXPECT_TRUE(sim().closeTop());
      // Lets the closing play out before the next row, since the rows share one engine with no
      // restart between them.
      pump();
      continue;
    }
    EXPECT_EQ(at, sim().frame() + sim().backend(Network::AdBuddiz).closeAfterFrames);
    // Stops one pump short of the closing frame. If the ad were shown at frame 3 with 5 frames to
    // close, `at` would be 8: four pumps reach frame 7 with the ad still up, and the fifth closes
    // it.
    pump(static_cast<int>(at - sim().frame()) - 1);
    EXPECT_FALSE(sim().screen().empty()) << "up until that pump";
    pump();
    EXPECT_TRUE(sim().screen().empty()) << "closed in it";
  }
}

TEST_F(SimulationTest, HeyzapFetchesByItselfOnlyWithoutTheDisableFlag) {
  timing(2, 2);
  HeyzapInterstitial::setDisplayListener([&](std::string_view state, std::string_view) {
    events.push_back(std::string(state));
  });
  Heyzap::start("publisher", Heyzap::kFlagDisableAutomaticFetching);
  // Well past the 2 frames a fetch takes, so an automatic one would have shown up.
  pump(10);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(HeyzapIncentivized::isAvailable());

  Heyzap::start("publisher", Heyzap::kFlagNone);  // a second start takes the new flags
  pump(2);
  EXPECT_EQ(events, (std::vector<std::string>{"available"}));
  // The automatic fetch covers incentivized ads too. Their events stay out of the list because
  // only the interstitial listener is set.
  EXPECT_TRUE(HeyzapIncentivized::isAvailable());
  HeyzapInterstitial::show();
  // Two frames until the ad closes, then two more for the automatic refetch to fill.
  pump(2 + 2);
  EXPECT_EQ(events, (std::vector<std::string>{"available", "show", "hide", "available"})) << "refetched after a show";
}

TEST_F(SimulationTest, HeyzapBannerAndTestSuite) {
  timing(2, 5);
  HeyzapBanner::show(HeyzapBanner::kPositionTop);
  pump(5);
  EXPECT_TRUE(sim().screen().empty()) << "nothing before Heyzap is started";
  Heyzap::start("publisher", Heyzap::kFlagDisableAutomaticFetching);
  // The show made before the start is not kept, so the banner has to be asked for again.
  HeyzapBanner::show(HeyzapBanner::kPositionTop);
  pump(2);
  ASSERT_EQ(sim().screen().size(), 1u);
  EXPECT_EQ(sim().screen()[0].kind, AdKind::Banner);
  EXPECT_EQ(sim().screen()[0].placement, "top");
  Heyzap::showMediationTestSuite();
  // The test suite opens without a pump, unlike the banner, which needed its 2 frames.
  EXPECT_TRUE(sim().showing(Network::Heyzap, AdKind::TestSuite));
  HeyzapBanner::hide();
  // Asks for the banner by kind, as the test suite may still be on screen. Hiding also takes
  // effect without a pump.
  EXPECT_FALSE(sim().showing(Network::Heyzap, AdKind::Banner));
}

TEST_F(SimulationTest, JournalNeverHoldsIdentifiers) {
  Heyzap::start("0123456789abcdef0123456789abcdef", 1);
  Leadbolt::startSession("SecretLeadboltKey1234567890");
  AdBuddiz::setAndroidPublisherKey("01234567-89ab-cdef-0123-456789abcdef");
  UnityAds::initialize("1234567", false);
  // The whole journal is compared: each call leaves one entry, which keeps plain settings such as
  // the flags and test mode but not the identifier passed in.
  EXPECT_EQ(std::vector<std::string>(sim().journal().begin(), sim().journal().end()),
            (std::vector<std::string>{"heyzap.start(1)", "leadbolt.startSession", "adbuddiz.setAndroidPublisherKey",
                                      "unityads.initialize(testMode=false)"}));
  // The identifiers must not reach the platform log either, so these calls may log nothing at all.
  EXPECT_TRUE(logLines.empty());
}

}  // namespace
