// A new engine starts as a new process would: what an earlier engine did to the ad networks,
// the ad manager, the stored settings and the control lock stays with that engine, and no test
// has to undo it.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"
#include "game/ads/AdsManager.h"
#include "game/core/StoredKeys.h"
#include "game/player/InputControl.h"
#include "kits/adnetworks/EngineHook.h"
#include "kits/adnetworks/Heyzap.h"
#include "kits/adnetworks/Simulation.h"

using adnetworks::Simulation;
using game::AdsManager;
using game::InputControl;

namespace {

// Shows an interstitial and a banner, turns the rotation, stores cash and locks the controls.
void playOn(engine::Engine& eng) {
  adnetworks::attachToEngine(eng);
  AdsManager& ads = AdsManager::SharedObject();
  ads.admobIntertitialID = "ca-app-pub-0000000000000000/0000000000";
  ads.admobBannerID = "ca-app-pub-0000000000000000/1111111111";
  ads.HeyzapPublisherID = "0123456789abcdef0123456789abcdef";
  ads.Initialize();
  eng.run(5);
  ads.ShowAutoAd();  // AdMob's turn: its interstitial is loaded
  ads.ShowBanner();
  game::keys::TotalCash.write(500);
  InputControl::lockControls() = true;
}

void expectPlayed(engine::Engine& eng) {
  EXPECT_EQ(Simulation::get().screen().size(), 2u) << "the interstitial and the banner";
  EXPECT_TRUE(AdsManager::isInitialized());
  EXPECT_EQ(AdsManager::adNumber(), 1);
  EXPECT_TRUE(adnetworks::Heyzap::isStarted());
  EXPECT_EQ(eng.settings().getInt("TOTAL_CASH"), 500);
  EXPECT_TRUE(InputControl::lockControls());
}

void expectClean(engine::Engine& eng) {
  const Simulation& sim = Simulation::get();
  EXPECT_TRUE(sim.screen().empty());
  EXPECT_TRUE(sim.journal().empty());
  EXPECT_TRUE(sim.idle());
  EXPECT_EQ(sim.frame(), 0u);
  EXPECT_FALSE(adnetworks::Heyzap::isStarted());
  EXPECT_FALSE(AdsManager::isInitialized());
  EXPECT_EQ(AdsManager::adNumber(), 0);
  EXPECT_EQ(AdsManager::bannerView(), nullptr);
  EXPECT_EQ(AdsManager::admobInterstitial(), nullptr);
  EXPECT_EQ(AdsManager::rewardedResultHandler(), nullptr);
  EXPECT_FALSE(AdsManager::SharedObject().admobIntertitialID.has_value()) << "a new manager, unconfigured";
  EXPECT_FALSE(eng.settings().hasKey("TOTAL_CASH"));
  EXPECT_FALSE(engine::settings().hasKey("TOTAL_CASH"));
  EXPECT_FALSE(InputControl::lockControls());
}

TEST(NewEngine, StartsCleanAfterOneThatShowedAdsStoredAKeyAndLockedControls) {
  for (const bool firstStillRuns : {false, true}) {
    SCOPED_TRACE(firstStillRuns ? "the first engine still runs" : "the first engine has ended");
    auto first = std::make_unique<engine::Engine>();
    playOn(*first);
    expectPlayed(*first);
    if (!firstStillRuns) first.reset();
    {
      engine::Engine second;
      expectClean(second);
    }
    if (firstStillRuns) {
      first->makeCurrent();
      expectPlayed(*first);  // kept apart, not wiped
    }
  }
}

TEST(NewEngine, TheEngineWideNamesNeedARunningEngine) {
  { engine::Engine ended; }  // the current engine has ended: none runs
  ASSERT_EQ(engine::Engine::current(), nullptr);
  EXPECT_THROW(AdsManager::SharedObject(), std::logic_error);
  EXPECT_THROW(Simulation::get(), std::logic_error);
  EXPECT_THROW(InputControl::lockControls(), std::logic_error);
}

}  // namespace
