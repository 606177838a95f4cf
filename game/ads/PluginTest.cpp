/*
 * Draws a column of seven full-width buttons that send ad requests to the shared AdsManager.
 * awake() sets the identifiers and banner position, initialises the manager and asks for the
 * banner. onGUI() then lays the column out anew on each pass and acts at once on a button that
 * reports a press, so the banner flag is the only state kept between passes.
 */
#include "game/ads/PluginTest.h"

#include <array>

#include "engine/render/Gui.h"
#include "engine/scene/Engine.h"
#include "game/ads/AdIdentifiers.h"
#include "game/ads/AdsManager.h"

namespace game {

void PluginTest::awake() {
  AdsManager& manager = AdsManager::SharedObject();
  manager.showBannerAtTop = false;
  applyAdIdentifiers(engine(), "PluginTest",
                     {{"admobBannerID", &AdsManager::admobBannerID},
                      {"admobIntertitialID", &AdsManager::admobIntertitialID},
                      {"ChartboostAppID", &AdsManager::ChartboostAppID},
                      {"ChartboostAppSignature", &AdsManager::ChartboostAppSignature},
                      {"LeadboltApiKey", &AdsManager::LeadboltApiKey},
                      {"HeyzapPublisherID", &AdsManager::HeyzapPublisherID},
                      {"AdBuddizPublisherKey", &AdsManager::AdBuddizPublisherKey},
                      {"StartAppID", &AdsManager::StartAppID},
                      {"StartAppDeveloperID", &AdsManager::StartAppDeveloperID}},
                     manager);
  manager.Initialize();
  manager.ShowBanner();
  engine().time.timeScale = 0;  // game time stands still while the demo runs
}

void PluginTest::onGUI() {
  struct Row {
    const char* label;
    void (AdsManager::*request)();
  };
  // The banner button has the fixed slot 7, straight after these six rows. A seventh row would
  // land on it unless that number moves too.
  static constexpr std::array<Row, 6> kRows = {{
      {"Show Admob Interstitial", &AdsManager::ShowAdmobInterstitial},
      {"Show Chartboost Interstitial", &AdsManager::ShowChartboostInterstitial},
      {"Show Heyzap Interstitial", &AdsManager::ShowHeyzapInterstitial},
      {"Show Leadbolt Interstitial", &AdsManager::ShowLeadboltInterstitial},
      {"Show StartApp Interstitial", &AdsManager::ShowStartAppInterstitial},
      {"Show AdBuddiz Interstitial", &AdsManager::ShowAdBuddizInterstitial},
  }};
  engine::Gui& gui = engine().gui();
  const float w = static_cast<float>(engine().screenWidth);
  // With H = 1000, button 1 spans 70 to 170 and button 2 starts at 180, a gap of 0.01*H. Button 7
  // spans 730 to 830; its lower edge is 0.77*H + 60, so the column fits once H is at least 261.
  const float h = static_cast<float>(engine().screenHeight);
  // Button i (from 1) has its top edge at 0.0i*H + 60 + 0.1*(i-1)*H, a tenth of H high.
  auto rect = [w, h](int i) { return engine::GuiRect{0, 0.01f * i * h + 60 + 0.1f * (i - 1) * h, w, 0.1f * h}; };
  for (int i = 0; i < static_cast<int>(kRows.size()); ++i)
    if (gui.button(rect(i + 1), kRows[i].label)) (AdsManager::SharedObject().*kRows[i].request)();
  if (gui.button(rect(7), showingBanner ? "Hide Admob Banner" : "Show Admob Banner")) {
    // The flag starts false, so the first press calls ShowBanner() again and only the second hides
    // the banner. The label was chosen before the flip and changes on the next pass.
    if (showingBanner) {
      showingBanner = false;
      AdsManager::SharedObject().HideBanner();
    } else {
      showingBanner = true;
      AdsManager::SharedObject().ShowBanner();
    }
  }
}

}  // namespace game

using game::PluginTest;
OUTPOST_COMPONENT(PluginTest)
