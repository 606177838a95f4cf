// Headless runs of the mission fixture through the outpost program: the whole mission flow,
// won and lost, as the platform log and the stored settings show it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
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

// --log-frames stamps each line with its frame and game time, so a run can be held against the
// timings the mission is built on: the entry cut-scene ends 6 s in, a scripted press lands on its
// frame, and the completion screen comes 2 s of game time after the last kill (slowed by the
// action camera, so later in frames).
TEST(MissionRun, LogFramesStampsEachLineWithItsFrameAndGameTime) {
  const std::string dir = std::string(OUTPOST_FIXTURES_DIR) + "/mission";
  const fs::path db = fs::temp_directory_path() / ("outpost-frames-" + std::to_string(::getpid()) + ".db");
  fs::remove(db);
  const std::string out = runOutpost("--headless --log-frames --assets " + dir +
                                     " --scene MissionFixture --frames 3000 --input " + dir + "/success.txt --settings " +
                                     db.string());
  fs::remove(db);
  struct Stamp {
    int frame = -1;
    double time = -1;
  };
  std::map<std::string, Stamp> first;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) {
    Stamp s;
    int used = 0;
    if (std::sscanf(l.c_str(), "%d %lf %n", &s.frame, &s.time, &used) == 2 && used > 0)
      first.try_emplace(l.substr(static_cast<size_t>(used)), s);
  }
  EXPECT_EQ(first["进入"].frame, 360) << out;
  EXPECT_NEAR(first["进入"].time, 6.0, 1e-4);
  EXPECT_EQ(first["Game Paused"].frame, 400);
  EXPECT_EQ(first["Game Resumed"].frame, 430);
  const double completionDelay = first["成功"].time - first["Mission Completed"].time;
  EXPECT_GE(completionDelay, 2.0);
  EXPECT_LT(completionDelay, 2.0 + 1.0 / 60);
  EXPECT_GT(first["成功"].frame - first["Mission Completed"].frame, 120);  // time ran slow meanwhile
}
