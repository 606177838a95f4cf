// The stored settings: durable writes, a killed writer, damaged and unopenable stores.
#include "support/StoreIntegrity.h"
#include "support/World.h"

#include "engine/core/Random.h"
#include "engine/core/Settings.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
fs::path freshDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("outpost-test-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}
}  // namespace

TEST(Settings, WritesAreVisibleAtOnceAndSurviveAReopen) {
  const fs::path dir = freshDir("reopen");
  const std::string path = (dir / "sub" / "settings.db").string();
  {
    auto s = engine::Settings::open(path);
    ASSERT_TRUE(s->persistent());
    EXPECT_EQ(s->getInt("TOTAL_CASH", 0), 0);
    s->setInt("TOTAL_CASH", 2147483647);
    s->setInt("Is_Level1_Locked", 1);
    s->setInt("CURRENT_WEAPON", -5);
    EXPECT_EQ(s->getInt("TOTAL_CASH", 0), 2147483647);
  }
  EXPECT_EQ(fs::status(dir / "sub").permissions() & fs::perms::all, fs::perms::owner_all);
  auto s = engine::Settings::open(path);
  EXPECT_EQ(s->getInt("TOTAL_CASH", 0), 2147483647);
  EXPECT_EQ(s->getInt("CURRENT_WEAPON", 0), -5);
  EXPECT_EQ(s->getInt("never written", 7), 7);
  fs::remove_all(dir);
}

using testing_support::integrity;

// A writer of progress, cash and weapons killed at random moments, 200 times: the store always
// opens, passes the integrity check, and every key holds its last written value or the one
// before.
TEST(Settings, AWriterKilledAtRandomMomentsLeavesEveryKeyAtItsLastOrPreviousValue) {
  const fs::path dir = freshDir("kill");
  const std::string path = (dir / "settings.db").string();
  const char* keys[] = {"Is_Level2_Locked", "TOTAL_CASH", "MP5", "CURRENT_WEAPON"};
  int last = 0;  // iteration the previous child reached (its values are in the store)
  engine::Random rng(7);
  for (int round = 0; round < 200; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      engine::log::setEcho(false);
      auto s = engine::Settings::open(path);
      for (int i = s->getInt("TOTAL_CASH", 0) + 1;; ++i) {
        for (const char* k : keys) s->setInt(k, i);
        if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
      }
    }
    ::close(fds[1]);
    int acked = last, n = 0;
    const int wanted = rng.range(1, 40);
    for (int k = 0; k < wanted && ::read(fds[0], &n, sizeof n) == sizeof n; ++k) acked = n;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    while (::read(fds[0], &n, sizeof n) == sizeof n) acked = n;
    ::close(fds[0]);
    ASSERT_EQ(integrity(path), "ok") << "round " << round;
    auto s = engine::Settings::open(path);
    ASSERT_TRUE(s->persistent());
    ASSERT_TRUE(s->keptAside().empty());
    for (const char* k : keys) {
      const int v = s->getInt(k, 0);
      EXPECT_TRUE(v == acked || v == acked + 1) << k << " = " << v << ", last acknowledged " << acked;
    }
    last = s->getInt("CURRENT_WEAPON", 0);
  }
  fs::remove_all(dir);
}

TEST(Settings, ADamagedStoreIsKeptAsideAndAFreshOneStarts) {
  const fs::path dir = freshDir("damaged");
  const std::string path = (dir / "settings.db").string();
  {
    std::ofstream f(path, std::ios::binary);
    f << "this is not a settings store, but somebody's precious file" << std::string(4096, 'x');
  }
  testing_support::LogCapture log;
  auto s = engine::Settings::open(path);
  EXPECT_TRUE(s->persistent());
  ASSERT_FALSE(s->keptAside().empty());
  EXPECT_TRUE(fs::exists(s->keptAside()));
  std::ifstream kept(s->keptAside());
  std::string head;
  std::getline(kept, head);
  EXPECT_EQ(head.rfind("this is not a settings store", 0), 0u) << "kept untouched";
  EXPECT_EQ(log.errors(), 1);
  EXPECT_TRUE(log.hasSubstring("starting with first-run values"));
  s->setInt("FIRST_TIME", 1);
  EXPECT_EQ(engine::Settings::open(path)->getInt("FIRST_TIME", 0), 1);
  fs::remove_all(dir);
}

TEST(Settings, AStoreThatCannotBeOpenedRunsInMemoryWithOneMessage) {
  testing_support::LogCapture log;
  const fs::path dir = freshDir("unopenable");
  fs::create_directories(dir / "settings.db");  // a directory where the file should be
  auto s = engine::Settings::open((dir / "settings.db").string());
  EXPECT_FALSE(s->persistent());
  EXPECT_EQ(log.errors(), 1);
  EXPECT_TRUE(log.hasSubstring("progress will not be kept"));
  s->setInt("A", 3);
  EXPECT_EQ(s->getInt("A", 0), 3);
  EXPECT_TRUE(fs::is_directory(dir / "settings.db"));
  fs::remove_all(dir);
}
