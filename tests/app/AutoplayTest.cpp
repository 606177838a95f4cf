// The autoplay player from outside: it plays the whole campaign from launch on a fresh store,
// the same way for the same seed, and leaves the store the run implies.
#include <gtest/gtest.h>

#include "support/Program.h"

#include "engine/core/Settings.h"
#include "game/menu/WeaponCatalogue.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
using testing_support::Result;
using testing_support::run;

fs::path tempFile(const std::string& name) {
  return fs::temp_directory_path() / ("outpost-autoplay-" + std::to_string(::getpid()) + "-" + name);
}

// The output without the wall-clock figure, which is the only thing allowed to differ.
std::string withoutWallTime(const std::string& out) { return std::regex_replace(out, std::regex(R"(wall [0-9.]+ s)"), ""); }
}  // namespace

TEST(Autoplay, WinsTheCampaignFromLaunchAndLeavesTheStoreTheRunImplies) {
  const fs::path db = tempFile("campaign.db");
  fs::remove(db);
  const Result r = run("--autoplay --seed 7 --settings " + db.string());
  ASSERT_EQ(r.status, 0) << r.output;

  // One progress line per mission, in order, each with the reward its completion screen showed.
  const std::regex missionLine(R"(Mission (\d) (\d_Mission\d): won in [0-9.]+ s \(attempt \d+\), health \d+%, reward \$(\d+), cash \$(\d+))");
  int rewards = 0, next = 1;
  std::istringstream lines(r.output);
  std::string line;
  int spent = 0;
  std::string lastBought;
  for (std::smatch m; std::getline(lines, line);) {
    if (std::regex_match(line, m, missionLine)) {
      EXPECT_EQ(std::stoi(m[1]), next++) << line;
      rewards += std::stoi(m[3]);
    }
    if (std::regex_match(line, m, std::regex(R"(autoplay: bought (.+) for \$(\d+))"))) {
      lastBought = m[1];
      spent += std::stoi(m[2]);
    }
  }
  EXPECT_EQ(next, 6) << r.output;
  EXPECT_GT(spent, 0) << "a weapon bought between missions";

  std::smatch sum;
  ASSERT_TRUE(std::regex_search(
      r.output, sum,
      std::regex(R"(Campaign won: 5 of 5 missions won, cash \$(\d+), weapons owned: ([^;]+); revives (\d+), cash videos (\d+); simulated ([0-9.]+) s, wall [0-9.]+ s)")))
      << r.output;
  const int cash = std::stoi(sum[1]), revives = std::stoi(sum[3]), videos = std::stoi(sum[4]);
  EXPECT_GE(revives, 1) << "revived once through a rewarded video";
  EXPECT_TRUE(r.output.find("autoplay: revived after a rewarded video") != std::string::npos);
  EXPECT_NE(sum[2].str().find(lastBought), std::string::npos);

  // The store: every mission open, the cash of the rewards and videos less the purchases, the
  // weapons bought owned, the last one carried.
  auto store = engine::Settings::open(db.string());
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(store->getInt("Is_Level" + std::to_string(n) + "_Locked"), 1) << n;
  EXPECT_EQ(store->getInt("TOTAL_CASH"), cash);
  EXPECT_EQ(cash, rewards + 10000 * videos - spent);
  int owned = 0, lastIndex = 0;
  for (int i = 1; i < game::kCatalogueSize; ++i) {
    if (store->getInt(std::string(game::kWeaponCatalogue[i].ownershipKey)) != 1) continue;
    owned += game::kWeaponCatalogue[i].price;
    if (game::kWeaponCatalogue[i].displayName == lastBought) lastIndex = i;
  }
  EXPECT_EQ(owned, spent) << "exactly the weapons bought are owned";
  EXPECT_EQ(store->getInt("CURRENT_WEAPON"), lastIndex);
  EXPECT_EQ(store->getInt("RewardedVideoStatus"), 0);
  store.reset();

  // The same seed plays the same campaign.
  fs::remove(db);
  const Result again = run("--autoplay --seed 7 --settings " + db.string());
  EXPECT_EQ(withoutWallTime(again.output), withoutWallTime(r.output));
  fs::remove(db);
}

TEST(Autoplay, ACampaignNotWonExitsNonZeroWithItsSummary) {
  const Result r = run("--autoplay --frames 600");  // ten seconds: still in the menus
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("autoplay: campaign lost: out of time"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Campaign lost: 0 of 5 missions won"), std::string::npos) << r.output;
}
