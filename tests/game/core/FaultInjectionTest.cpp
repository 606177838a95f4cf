// The whole game with one component callback in a hundred failing: 100,000 frames through every
// scene of the build list. Nothing aborts, each failure is one log line, and the stored settings
// end as they began, as they do in the same run without failures.
#include "support/StoreIntegrity.h"
#include "support/World.h"

#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/scene/Callback.h"

#include <filesystem>
#include <set>
#include <stdexcept>

namespace fs = std::filesystem;

using testing_support::integrity;

namespace {

constexpr int kFrames = 100000;

engine::Random g_faultRng(1);
int g_injected = 0;

void injectOnePercent(const engine::Component&, std::string_view) {
  if (g_faultRng.value() < 0.01f) throw std::runtime_error("injected fault " + std::to_string(++g_injected));
}

using Stored = std::vector<std::pair<std::string, int>>;

// The store's keys, without those at 0: a key written 0 reads as one never written (the cash
// watcher's waiting flag is set and cleared on every visit of the menu).
Stored storedNow(const std::string& store) {
  Stored kept;
  for (auto& kv : engine::Settings::open(store)->all())
    if (kv.second != 0) kept.push_back(kv);
  return kept;
}

// The game from launch on a store with some progress, then every scene of the build list in
// turn for an equal share of the frames, nobody touching it.
Stored playEveryScene(const std::string& store, bool faults) {
  engine::EngineConfig cfg;
  cfg.assetsDir = OUTPOST_ASSETS_DIR;
  testing_support::World w(cfg);
  engine::setSettings(engine::Settings::open(store));  // the world starts in memory; play on the file
  std::string error;
  EXPECT_TRUE(w.eng.scenes().loadBuildList(cfg.assetsDir, error)) << error;
  EXPECT_TRUE(w.eng.scenes().switchTo("1_Splash"));
  g_faultRng.seed(20);
  g_injected = 0;
  if (faults) engine::setCallbackProbe(injectOnePercent);
  const auto& scenes = w.eng.scenes().buildList();
  const int share = kFrames / static_cast<int>(scenes.size());
  for (int f = 0; f < kFrames; ++f) {
    if (f % share == 0 && f / share < static_cast<int>(scenes.size())) w.eng.scenes().loadScene(scenes[f / share].name);
    w.eng.step();
  }
  engine::setCallbackProbe(nullptr);
  if (faults) {
    // Each failure is exactly one line naming the class and the callback.
    std::set<int> logged;
    for (const auto& line : w.log.lines) {
      const auto at = line.find(": injected fault ");
      if (at == std::string::npos) continue;
      EXPECT_NE(line.find('.'), std::string::npos) << line;
      EXPECT_TRUE(logged.insert(std::stoi(line.substr(at + 17))).second) << "logged twice: " << line;
    }
    EXPECT_GT(g_injected, 1000);
    EXPECT_EQ(static_cast<int>(logged.size()), g_injected);
  }
  engine::setSettings(nullptr);
  return storedNow(store);
}

}  // namespace

TEST(FaultInjection, OneCallbackInAHundredFailingOver100000FramesIsLoggedAndLeavesTheStoredSettingsAlone) {
  const fs::path dir = fs::temp_directory_path() / ("outpost-test-faults-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string store = (dir / "settings.db").string();
  {
    auto s = engine::Settings::open(store);
    for (auto [k, v] : {std::pair{"FIRST_TIME", 1}, {"Is_Level1_Locked", 1}, {"Is_Level2_Locked", 1},
                        {"TOTAL_CASH", 12345}, {"CURRENT_WEAPON", 1}, {"GameSound", 1}, {"GameMusic", 1}, {"OpenStore", 0}, {"RewardedVideoStatus", 0},
                        // A player who has seen the first-time hints: their flags are written once only.
                        {"Hint_Move", 1}, {"Hint_Look", 1}, {"Hint_Fire", 1}, {"Hint_Switch", 1}, {"Hint_Revive", 1}})
      s->setInt(k, v);
  }
  const Stored before = storedNow(store);
  const Stored calm = playEveryScene(store, false);
  EXPECT_EQ(calm, before);
  const Stored failing = playEveryScene(store, true);
  EXPECT_EQ(failing, calm);
  EXPECT_EQ(integrity(store), "ok");
  EXPECT_EQ(storedNow(store), before);
  fs::remove_all(dir);
}
