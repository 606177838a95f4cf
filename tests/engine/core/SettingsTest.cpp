// The stored settings: durable writes, a killed writer, damaged and unopenable stores.
#include "support/StoreIntegrity.h"
#include "support/World.h"

#include "engine/core/Random.h"
#include "engine/core/Settings.h"

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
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

// Another writer of the same store (`outpost settings set`, a second game) is noticed before
// every read and write: its values are read, never overwritten with stale ones.
TEST(Settings, AnotherWritersChangesAreReadAndNotUndone) {
  const fs::path dir = freshDir("twowriters");
  const std::string path = (dir / "settings.db").string();
  auto game = engine::Settings::open(path);
  game->setInt("TOTAL_CASH", 100);
  game->setInt("GameSound", 1);
  EXPECT_EQ(game->getInt("TOTAL_CASH"), 100);
  {
    auto other = engine::Settings::open(path);
    other->setInt("TOTAL_CASH", 500);
    other->setInt("GameSound", 0);
  }
  EXPECT_EQ(game->getInt("GameSound"), 0);
  game->setInt("TOTAL_CASH", game->getInt("TOTAL_CASH") + 10);  // a reward
  game->setInt("MP5", 1);
  game.reset();
  auto s = engine::Settings::open(path);
  EXPECT_EQ(s->getInt("TOTAL_CASH"), 510);
  EXPECT_EQ(s->getInt("GameSound"), 0);
  EXPECT_EQ(s->getInt("MP5"), 1);
  fs::remove_all(dir);
}

// Another program holding the store's write lock: the write does not wait for it, the game
// reads back its value, says so once, and the write reaches the store between frames after
// the lock is released.
TEST(Settings, AWriteThatFindsTheStoreLockedWaitsForNoFrameAndIsStoredBetweenFramesLater) {
  const fs::path dir = freshDir("locked");
  const std::string path = (dir / "settings.db").string();
  testing_support::World w;
  engine::setSettings(engine::Settings::open(path));
  engine::Settings& s = engine::settings();
  s.setInt("TOTAL_CASH", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO settings VALUES ('Other', 7)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  const auto t0 = std::chrono::steady_clock::now();
  s.setInt("TOTAL_CASH", 42);
  s.setInt("MP5", 1);
  w.frames(3);
  // A write that waited would wait the open's lock timeout (2 s) at least; frames that do not wait
  // take microseconds, so a loaded machine is far inside the bound.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(1500)) << "the frames waited for the lock";
  EXPECT_EQ(s.getInt("TOTAL_CASH"), 42);
  EXPECT_EQ(s.unsavedCount(), 2u);
  EXPECT_EQ(w.log.errors(), 1);
  EXPECT_TRUE(w.log.hasSubstring("locked by another program"));
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  w.frames(1);
  EXPECT_EQ(s.unsavedCount(), 0u);
  EXPECT_EQ(s.getInt("Other"), 7) << "the other program's write is read too";
  engine::setSettings(nullptr);
  auto reopened = engine::Settings::open(path);
  EXPECT_EQ(reopened->getInt("TOTAL_CASH"), 42);
  EXPECT_EQ(reopened->getInt("MP5"), 1);
  EXPECT_EQ(reopened->getInt("Other"), 7);
  fs::remove_all(dir);
}

namespace {
// Runs `check` in a child process without root's right to write anywhere; "" when it held.
std::string unprivileged(const std::function<std::string()>& check) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(2);  // nobody
    const std::string verdict = check();
    if (!verdict.empty() && ::write(fds[1], verdict.data(), verdict.size()) < 0) ::_exit(3);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string out;
  char buf[256];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : "child failed: " + std::to_string(status) + " " + out;
}
}  // namespace

// A store the player may read but not write (a read-only directory): the progress in it is
// shown, the player is told once that it will not be kept, and nothing on disk changes.
TEST(Settings, AStoreInAReadOnlyDirectoryShowsItsProgressAndSaysOnceItWillNotBeKept) {
  const fs::path dir = freshDir("readonly");
  const std::string path = (dir / "settings.db").string();
  {
    auto s = engine::Settings::open(path);
    s->setInt("FIRST_TIME", 1);
    s->setInt("Is_Level2_Locked", 1);
    s->setInt("TOTAL_CASH", 777);
  }
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const std::string verdict = unprivileged([&] {
    testing_support::LogCapture log;
    auto s = engine::Settings::open(path);
    s->setInt("TOTAL_CASH", 1);  // played on, in memory
    const std::string got = std::to_string(s->getInt("Is_Level2_Locked")) + " " + std::to_string(s->getInt("TOTAL_CASH"));
    if (got != "1 1" || s->persistent() || !s->readFromDisk()) return "read " + got;
    if (log.errors() != 1 || !log.hasSubstring("progress will not be kept")) return "messages: " + std::to_string(log.errors());
    return std::string();
  });
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ(verdict, "");
  EXPECT_EQ(engine::Settings::open(path)->getInt("TOTAL_CASH"), 777);
  fs::remove_all(dir);
}

// Another program may store what is no 32-bit whole number under a key: each reads as the
// nearest value the game can hold (never a wrapped one: 3,000,000,000 cash is not negative
// cash), with one line naming the key; the store itself is left as it is.
TEST(Settings, AValueNoThirtyTwoBitIntegerReadsAsTheNearestOneWithOneLine) {
  const fs::path dir = freshDir("outofrange");
  const std::string path = (dir / "settings.db").string();
  engine::Settings::open(path)->setInt("TOTAL_CASH", 1);
  struct Row {
    const char* key;
    const char* sqlValue;
    int read;
    const char* line;  // "" when the value is a 32-bit integer already
  };
  const Row rows[] = {
      {"TOTAL_CASH", "3000000000", 2147483647,
       "stored settings: TOTAL_CASH holds 3000000000, outside the 32-bit range; read as 2147483647"},
      {"CashA", "-3000000000", -2147483648,
       "stored settings: CashA holds -3000000000, outside the 32-bit range; read as -2147483648"},
      {"CashB", "9223372036854775807", 2147483647,
       "stored settings: CashB holds 9223372036854775807, outside the 32-bit range; read as 2147483647"},
      {"CashC", "4294967296", 2147483647,
       "stored settings: CashC holds 4294967296, outside the 32-bit range; read as 2147483647"},
      {"Sound", "'on'", 0, "stored settings: Sound holds no whole number; read as 0"},
      {"Weapon", "2.7", 2, "stored settings: Weapon holds no whole number; read as 2"},
      {"Edge", "-2147483648", -2147483648, ""},
      {"Text", "'12'", 12, ""},  // the column's integer affinity stores it as 12
  };
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    for (const Row& r : rows) {
      const std::string sql = std::string("INSERT INTO settings VALUES ('") + r.key + "', " + r.sqlValue +
                              ") ON CONFLICT(key) DO UPDATE SET value = excluded.value";
      ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    sqlite3_close(db);
  }
  testing_support::LogCapture log;
  auto s = engine::Settings::open(path);
  for (const Row& r : rows) {
    EXPECT_EQ(s->getInt(r.key), r.read) << r.key;
    if (*r.line) {
      EXPECT_EQ(log.count(r.line), 1) << r.line;
    }
  }
  EXPECT_EQ(log.lines.size(), 6u);
  s.reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'TOTAL_CASH'", -1, &q, nullptr);
  ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int64(q, 0), 3000000000LL) << "nothing stored is lost";
  sqlite3_finalize(q);
  sqlite3_close(db);
  fs::remove_all(dir);
}
