// Headless runs of the mission fixture through the outpost program: the whole mission flow,
// won and lost, as the platform log and the stored settings show it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string runOutpost(const std::string& args) {
  const std::string cmd = std::string(OUTPOST_BINARY) + " " + args + " 2>&1";
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  ::pclose(p);
  return out;
}

// The mission's own lines, in order; anything else (warnings, other components) is left out.
std::vector<std::string> flow(const std::string& output) {
  static const std::set<std::string> lines = {"host: chaping()", "进入", "菜单", "暂停", "失败", "成功", "关闭",
                                              "Game Paused", "Game Resumed", "Mission Completed", "Mission Failed",
                                              "REDUCE PLAYER HEALTH", "Player Revived!"};
  std::vector<std::string> out;
  std::istringstream in(output);
  for (std::string l; std::getline(in, l);)
    if (lines.count(l)) out.push_back(l);
  return out;
}

struct RunResult {
  std::vector<std::string> flow;
  std::string output, unlocked;
};

RunResult runFixture(const std::string& script) {
  const std::string dir = std::string(OUTPOST_FIXTURES_DIR) + "/mission";
  const fs::path db = fs::temp_directory_path() / ("outpost-mission-" + std::to_string(::getpid()) + ".db");
  fs::remove(db);
  RunResult r;
  r.output = runOutpost("--headless --assets " + dir + " --scene MissionFixture --frames 3000 --host record --input " +
                        dir + "/" + script + " --settings " + db.string());
  r.flow = flow(r.output);
  r.unlocked = runOutpost("settings get Is_Level2_Locked --settings " + db.string());
  fs::remove(db);
  return r;
}

}  // namespace

TEST(MissionRun, AWonMissionPausesKillsFiveUnlocksTheNextAndLeavesForTheMenu) {
  RunResult r = runFixture("success.txt");
  EXPECT_EQ(r.flow, (std::vector<std::string>{"host: chaping()", "进入", "Game Paused", "host: chaping()", "暂停",
                                              "Game Resumed", "REDUCE PLAYER HEALTH", "Mission Completed",
                                              "host: chaping()", "成功", "host: chaping()", "菜单"}))
      << r.output;
  EXPECT_EQ(r.unlocked, "1\n");
}

TEST(MissionRun, ALostMissionOffersTheReviveThenFailsAndLeavesForTheMenu) {
  RunResult r = runFixture("death.txt");
  EXPECT_EQ(r.flow, (std::vector<std::string>{"host: chaping()", "进入", "host: chaping()", "关闭",
                                              "REDUCE PLAYER HEALTH", "Mission Failed", "host: chaping()", "失败",
                                              "host: chaping()", "菜单"}))
      << r.output;
  EXPECT_EQ(r.unlocked, "0\n");
}
