// The game-side ad components in small scenes: the two configuring components in both orders,
// the Heyzap incentivized rewards, the demo screen's buttons, and the identifiers file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/render/Gui.h"
#include "engine/input/Input.h"
#include "game/ads/AdsManager.h"
#include "game/ads/HezapIncentivizedAD.h"
#include "game/ads/MediationADS.h"
#include "game/ads/PluginTest.h"
#include "kits/adnetworks/Heyzap.h"
#include "kits/adnetworks/Simulation.h"
#include "kits/adnetworks/UnityAds.h"
#include "support/World.h"

using adnetworks::AdKind;
using adnetworks::Network;
using adnetworks::Simulation;
using game::AdsManager;

namespace {

// Units as in assets/config/ads.yaml.
const std::string kMediationInterstitial = "ca-app-pub-1111111111111111/3333333333";
// Differs from the unit MediationADS uses, so the tests can tell which of the two components
// configured the interstitial.
const std::string kAdsShowInterstitial = "ca-app-pub-4444444444444444/5555555555";

// The screen size matters to the demo screen test, whose rectangles are worked out from 1000 by
// 800. Another assets directory can be given to supply a different identifiers file.
engine::EngineConfig withAssets(std::string dir = OUTPOST_ASSETS_DIR) {
  engine::EngineConfig cfg;
  cfg.assetsDir = std::move(dir);
  cfg.screenWidth = 1000;
  cfg.screenHeight = 800;
  return cfg;
}

class AdPlacementTest : public ::testing::Test {
 protected:
  // The simulated networks are reached through one shared object, so what it shows and journals is
  // not tied to a particular component.
  static Simulation& sim() { return Simulation::get(); }
  // Counts entries equal to the whole text, so "heyzap.start(1)" and "heyzap.start(0)" are kept
  // apart.
  static int journalCount(std::string_view entry) {
    const auto j = sim().journal();
    return static_cast<int>(std::count(j.begin(), j.end(), entry));
  }
};

class Placement : public AdPlacementTest {
 protected:
  // A new fixture is made for each test, and with it a new World. Tests that need other assets use
  // the base fixture and build their own.
  testing_support::World w{withAssets()};
};

// The order of the objects in the scene decides which component configures first. Here
// MediationADS does, so the ad objects are made from its identifiers, and adsShow comes too late
// to do more than change the manager's fields.
TEST_F(Placement, MediationADSFirstStartsEverythingItConfiguresAndAdsShowOnlySwapsFields) {
  ASSERT_TRUE(w.load(R"(
objects:
  - {name: Mediation, components: [{type: MediationADS}]}
  - {name: Second, components: [{type: adsShow}]}
)"));
  EXPECT_EQ(journalCount("heyzap.start(1)"), 1) << "the manager's start";
  EXPECT_EQ(journalCount("heyzap.start(0)"), 1) << "MediationADS's own start";
  ASSERT_NE(AdsManager::bannerView(), nullptr);
  EXPECT_EQ(AdsManager::bannerView()->position(), adnetworks::AdPosition::Top);
  ASSERT_NE(AdsManager::admobInterstitial(), nullptr);
  // The interstitial keeps the unit it was made with, even though the manager's field below
  // already holds the one from adsShow.
  EXPECT_EQ(AdsManager::admobInterstitial()->adUnitId(), kMediationInterstitial);
  EXPECT_TRUE(adnetworks::UnityAds::isInitialized());
  EXPECT_EQ(AdsManager::SharedObject().admobIntertitialID, kAdsShowInterstitial);
  EXPECT_EQ(AdsManager::SharedObject().UnityAdsId, "12345");

  w.find("Mediation")->sendMessage("Admobbanner");
  // An ad takes some frames to come up after it is asked for, so the tests step several before
  // they look at the screen.
  w.frames(10);
  EXPECT_TRUE(sim().showing(Network::AdMob, AdKind::Banner));
  w.find("Mediation")->sendMessage("HeyzapInterstital");
  w.frames(10);
  EXPECT_TRUE(sim().showing(Network::Heyzap, AdKind::Interstitial));
}

// The same two components the other way round: adsShow's unit is now in the interstitial, there is
// no banner view, and the manager's own Heyzap start never happens.
TEST_F(Placement, AdsShowFirstLeavesHeyzapRequestsPendingAndNoBanner) {
  ASSERT_TRUE(w.load(R"(
objects:
  - {name: Second, components: [{type: adsShow}]}
  - {name: Mediation, components: [{type: MediationADS}]}
)"));
  EXPECT_EQ(AdsManager::admobInterstitial()->adUnitId(), kAdsShowInterstitial);
  EXPECT_EQ(AdsManager::bannerView(), nullptr);
  EXPECT_EQ(journalCount("heyzap.start(1)"), 0);
  EXPECT_TRUE(adnetworks::Heyzap::isStarted()) << "MediationADS starts Heyzap itself";

  w.find("Mediation")->sendMessage("Admobbanner");  // passes the gate, but there is no banner view
  w.find("Mediation")->sendMessage("HeyzapInterstital");
  w.frames(30);
  // Heyzap is started, but the request stays open even after 30 frames and nothing reaches the
  // screen.
  EXPECT_TRUE(AdsManager::SharedObject().pendingHeyzap()) << "the manager's Heyzap listener was never registered";
  EXPECT_TRUE(sim().screen().empty());
}

TEST_F(Placement, MediationOperationsReachHeyzapDirectly) {
  ASSERT_TRUE(w.load(R"(
objects:
  - {name: Mediation, components: [{type: MediationADS}]}
)"));
  w.frames(10);  // Heyzap fetched both kinds at start
  engine::SceneObject* m = w.find("Mediation");
  m->sendMessage("Mediationbanner");
  m->sendMessage("MediationAD");
  w.frames(5);
  // The test suite and the banner are up together, which is why the banner is searched for in the
  // list below and not taken from a fixed place.
  EXPECT_TRUE(sim().showing(Network::Heyzap, AdKind::TestSuite));
  ASSERT_TRUE(sim().showing(Network::Heyzap, AdKind::Banner));
  for (const auto& ad : sim().screen())
    if (ad.kind == AdKind::Banner) {
      EXPECT_EQ(ad.placement, "top");
    }
  m->sendMessage("HideMediationbanner");
  // Hiding works at once, with no frame in between, unlike showing.
  EXPECT_FALSE(sim().showing(Network::Heyzap, AdKind::Banner));

  // Sets a known value first, so the check after the video can tell that nothing wrote to it.
  w.prefs().setInt("RewardedVideoStatus", 0);
  m->sendMessage("mediationRewardedVideoAD");
  w.frames(100);
  EXPECT_EQ(journalCount("heyzap.incentivized.show"), 1);
  EXPECT_EQ(w.prefs().getInt("RewardedVideoStatus"), 0) << "Heyzap's videos never touch the status";
  EXPECT_EQ(w.log.errors(), 0);
}

TEST_F(Placement, HeyzapIncentivizedRewardsByTagOncePerVideo) {
  struct Row {
    const char* tag;  // null: no video shown through the component
    bool reportedTwice;
    int cash, boosts;
  };
  // The tag decides the reward: "gm" gives 100 cash, "bstr" gives 2 boosts, and an unknown tag or
  // none gives nothing. The last row reports the completion twice and must still end at 100, not
  // 200.
  const Row rows[] = {{"gm", false, 100, 0}, {"bstr", false, 0, 2},  {"other", false, 0, 0},
                      {nullptr, false, 0, 0}, {"gm", true, 100, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tag ? row.tag : "<none>");
    testing_support::World world{withAssets()};  // a new engine: a new manager, networks unstarted
    sim().backend(Network::Heyzap).repeatCompletion = row.reportedTwice;
    ASSERT_TRUE(world.load(R"(
objects:
  - {name: Mediation, components: [{type: MediationADS}]}
  - {name: Rewards, components: [{type: HezapIncentivizedAD}]}
)"));
    world.frames(10);
    // Without a ready video the request would be dropped, and the rows that expect no reward would
    // pass for the wrong reason.
    ASSERT_TRUE(adnetworks::HeyzapIncentivized::isAvailable());
    if (row.tag)
      world.find("Rewards")->sendMessage("ShowMediationIncentivisedVideoAd", std::string(row.tag));
    else
      world.find("Mediation")->sendMessage("mediationRewardedVideoAD");
    // Long enough for the video to run to its end, since the reward comes with the completion and
    // not with the request.
    world.frames(100);
    EXPECT_EQ(world.prefs().getInt("cash"), row.cash);
    EXPECT_EQ(world.prefs().getInt("boosts"), row.boosts);
    // The repeated report is not swallowed silently: it leaves exactly one message, and a normal
    // completion leaves none.
    EXPECT_EQ(world.log.count("Incentivized video completion reported again for the same video; ignored."),
              row.reportedTwice ? 1 : 0);
  }
}

TEST_F(Placement, HeyzapCashStopsAtTheLargestValue) {
  ASSERT_TRUE(w.load(R"(
objects:
  - {name: Mediation, components: [{type: MediationADS}]}
  - {name: Rewards, components: [{type: HezapIncentivizedAD}]}
)"));
  // Only 50 below the largest int, so adding the 100 for "gm" would overflow. The sum has to stop
  // at the maximum.
  w.prefs().setInt("cash", std::numeric_limits<int>::max() - 50);
  w.frames(10);
  w.find("Rewards")->sendMessage("ShowMediationIncentivisedVideoAd", std::string("gm"));
  w.frames(100);
  EXPECT_EQ(w.prefs().getInt("cash"), std::numeric_limits<int>::max());
}

TEST_F(Placement, NoIncentivizedVideoAvailableDropsTheRequest) {
  // Applied before the scene is loaded, so that no video is ever there to show.
  sim().applyPreset("nofill");
  ASSERT_TRUE(w.load(R"(
objects:
  - {name: Rewards, components: [{type: HezapIncentivizedAD}]}
)"));
  w.find("Rewards")->sendMessage("ShowMediationIncentivisedVideoAd", std::string("gm"));
  w.frames(20);
  // The tag is gone as well as the request, so no later completion can find it and pay for a video
  // that was never shown.
  EXPECT_FALSE(w.get<game::HezapIncentivizedAD>("Rewards")->rewardTag().has_value());
  EXPECT_EQ(journalCount("heyzap.incentivized.show"), 0);
}

TEST_F(Placement, DemoScreenButtonsAtTheirRectanglesStopTimeAndToggleTheBanner) {
  ASSERT_TRUE(w.load(R"(
objects:
  - {name: Demo, components: [{type: PluginTest}]}
)"));
  // Game time is stopped as soon as the demo is created, yet the frames below still bring up ads
  // and answer clicks, so neither may depend on game time.
  EXPECT_EQ(w.eng.time.timeScale, 0.0f);
  w.frames(5);
  EXPECT_TRUE(sim().showing(Network::AdMob, AdKind::Banner)) << "shown when the demo is created";
  EXPECT_EQ(sim().screen()[0].placement, "bottom");

  const char* labels[] = {"Show Admob Interstitial",    "Show Chartboost Interstitial", "Show Heyzap Interstitial",
                          "Show Leadbolt Interstitial", "Show StartApp Interstitial",   "Show AdBuddiz Interstitial",
                          "Show Admob Banner"};
  const auto& draws = w.eng.gui().draws();
  ASSERT_EQ(draws.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(labels[i]);
    EXPECT_EQ(draws[i].text, labels[i]);
    EXPECT_FLOAT_EQ(draws[i].rect.x, 0);
    // With a height of 800 the first button is at 8 + 60 = 68 and the second at 16 + 60 + 80 =
    // 156. Each step is 88, so the 80 high buttons have a gap of 8 between them.
    EXPECT_FLOAT_EQ(draws[i].rect.y, 0.01f * (i + 1) * 800 + 60 + 0.1f * i * 800);
    EXPECT_FLOAT_EQ(draws[i].rect.width, 1000);
    EXPECT_FLOAT_EQ(draws[i].rect.height, 80);
  }
  // The middle of the last button: its top is at 56 + 60 + 480 = 596, so the click lands at y 636.
  const glm::vec2 bannerButton{500, draws[6].rect.y + 40};
  w.eng.input().click(bannerButton);
  w.frames(1);
  // The label starts at "Show" although the banner is already up. The first click therefore only
  // changes the text and leaves the banner showing, and the second one hides it.
  EXPECT_EQ(w.eng.gui().draws()[6].text, "Hide Admob Banner");
  EXPECT_TRUE(sim().showing(Network::AdMob, AdKind::Banner));
  w.eng.input().click(bannerButton);
  w.frames(1);
  EXPECT_EQ(w.eng.gui().draws()[6].text, "Show Admob Banner");
  EXPECT_FALSE(sim().showing(Network::AdMob, AdKind::Banner));

  w.eng.input().click({500, draws[1].rect.y + 40});  // Chartboost, configured by the demo
  w.frames(10);
  EXPECT_TRUE(sim().showing(Network::Chartboost, AdKind::Interstitial));
}

TEST_F(AdPlacementTest, IdentifiersFileFaultsAreReportedWithoutTheirValues) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "outpost_ads_config";
  std::filesystem::create_directories(dir / "config");
  std::ofstream(dir / "config" / "ads.yaml") << "adsShow:\n  UnityAdsId: \"54321\"\n  LeadboltApiKey: \"SECRETSECRETSECRET\"\n";
  testing_support::World w{withAssets(dir.string())};
  ASSERT_TRUE(w.load(R"(
objects:
  - {name: Second, components: [{type: adsShow}]}
)"));
  // One unknown key does not spoil the rest of the file: the identifier before it is still taken.
  EXPECT_EQ(AdsManager::SharedObject().UnityAdsId, "54321");
  EXPECT_FALSE(AdsManager::SharedObject().LeadboltApiKey.has_value()) << "adsShow does not set it";
  EXPECT_TRUE(w.log.has("config/ads.yaml:3: adsShow.LeadboltApiKey: not an identifier adsShow sets"));
  // The message may name the key but no piece of its value, so the search is for a part of the
  // text and not for the whole.
  EXPECT_FALSE(w.log.hasSubstring("SECRET"));
}

}  // namespace

namespace {

TEST_F(Placement, VirtualSkyAdsLoadsTheAdScene) {
  std::string error;
  // The build list makes adScene known to the engine. Without it the component would ask for a
  // scene that does not exist here.
  ASSERT_TRUE(w.eng.scenes().loadBuildList(OUTPOST_ASSETS_DIR, error)) << error;
  ASSERT_TRUE(w.load(R"(
objects:
  - {name: Mediation, components: [{type: MediationADS}]}
)"));
  w.find("Mediation")->sendMessage("virtualSkyAdsFtn");
  // The switch takes place between frames, so the new scene is only current after stepping.
  w.frames(2);
  EXPECT_EQ(w.eng.scenes().currentName(), "adScene");
  EXPECT_NE(w.get<game::PluginTest>("PluginTest"), nullptr);
}

}  // namespace
