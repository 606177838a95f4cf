// The monkey run from outside: a seeded run through every scene keeps its invariants, and the
// input script it records, replayed headless with the same seed, prints the same log (and the
// same error lines) and leaves the same stored settings, byte for byte.
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path tempFile(const std::string& name) {
  return fs::temp_directory_path() / ("outpost-monkey-" + std::to_string(::getpid()) + "-" + name);
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

int run(const std::string& args, const fs::path& out, const fs::path& err) {
  const std::string cmd = std::string(OUTPOST_BINARY) + " " + args + " >" + out.string() + " 2>" + err.string();
  const int st = std::system(cmd.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

std::vector<std::string> buildList() {
  engine::Engine eng({OUTPOST_ASSETS_DIR});
  std::string error;
  EXPECT_TRUE(eng.scenes().loadBuildList(OUTPOST_ASSETS_DIR, error)) << error;
  std::vector<std::string> names;
  for (const auto& e : eng.scenes().buildList()) names.push_back(e.name);
  return names;
}

}  // namespace

TEST(Monkey, ASeededRunThroughEverySceneHoldsItsInvariantsAndItsRecordingReplaysByteForByte) {
  const std::vector<std::string> scenes = buildList();
  // The monkey stays at most 90 s in a scene before jumping to the next, all in turn.
  const long frames = 60L * 95 * static_cast<long>(scenes.size() + 1);
  const fs::path script = tempFile("script.txt"), store1 = tempFile("1.db"), store2 = tempFile("2.db");
  const fs::path out1 = tempFile("1.out"), out2 = tempFile("2.out"), err1 = tempFile("1.err"), err2 = tempFile("2.err");
  for (const auto& p : {store1, store2}) fs::remove(p);
  const std::string common = " --seed 11 --frames " + std::to_string(frames) + " --host record --settings ";

  ASSERT_EQ(run("--monkey --record " + script.string() + common + store1.string(), out1, err1), 0) << slurp(err1);
  const std::string report = slurp(err1);
  EXPECT_NE(report.find("monkey: seed 11"), std::string::npos) << report;
  EXPECT_NE(report.find("every invariant held"), std::string::npos) << report;
  EXPECT_NE(report.find(std::to_string(scenes.size()) + " scenes visited"), std::string::npos) << report;
  for (const auto& s : scenes) EXPECT_NE(report.find(s), std::string::npos) << s << " never visited\n" << report;

  ASSERT_EQ(run("--headless --input " + script.string() + common + store2.string(), out2, err2), 0) << slurp(err2);
  const std::string log1 = slurp(out1), log2 = slurp(out2);
  EXPECT_FALSE(log1.empty());
  EXPECT_TRUE(log1 == log2) << "the replay's log differs";
  // The game's error lines go to standard error, beside the monkey's own report: they replay too.
  auto errorLines = [](const std::string& text) {
    std::string kept;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("error: ", 0) == 0) kept += line + "\n";
    return kept;
  };
  EXPECT_TRUE(errorLines(slurp(err1)) == errorLines(slurp(err2))) << "the replay's error lines differ";
  const std::string db1 = slurp(store1), db2 = slurp(store2);
  EXPECT_GT(db1.size(), 0u);
  EXPECT_TRUE(db1 == db2) << "the replay's stored settings differ";
  for (const auto& p : {script, store1, store2, out1, out2, err1, err2}) fs::remove(p);
}
