// One player action, killed right after each of its writes: a purchase, a won mission and a
// finished rewarded video. After the kill and the next start the store holds the progress of
// before the action or of after it, never a mix (a weapon owned and unpaid, a mission unlocked
// and its reward lost, a finished video never paid).
#include "support/StoreIntegrity.h"
#include "support/World.h"

#include "engine/core/Settings.h"
#include "game/menu/WeaponStore.h"
#include "game/mission/MissionManager.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::World;

namespace {

int g_killAt = 0;  // the commit after which the child dies (counted from the action's start)
int g_commits = 0;
void countCommit() {
  if (++g_commits == g_killAt) ::kill(::getpid(), SIGKILL);
}

struct Action {
  const char* name;
  std::vector<std::pair<const char*, int>> before;  // the store before the action
  const char* scene;
  std::function<void(World&)> act;
  // Given the store after the next start: "" when it is the progress of before or after the
  // action, else what is wrong. `done` says whether the action was left running to its end.
  std::function<std::string(engine::Settings&, bool done)> judge;
};

std::string expect(bool ok, const std::string& what) { return ok ? "" : what; }

const Action kActions[] = {
    {"purchase",
     {{"TOTAL_CASH", 60000}},
     "objects:\n  - {name: Store, components: [{type: WeaponStore}]}\n",
     [](World& w) {
       w.frames(1);
       auto* store = w.get<game::WeaponStore>("Store");
       store->showNextWeapon();  // the M1911, 50,000
       store->buyWeapon();
       w.frames(1);
     },
     [](engine::Settings& s, bool done) {
       const int owned = s.getInt("M1911"), cash = s.getInt("TOTAL_CASH"), current = s.getInt("CURRENT_WEAPON");
       const bool before = owned == 0 && cash == 60000 && current == 0;
       const bool after = owned == 1 && cash == 10000 && current == 1;
       return expect(done ? after : before || after, "M1911 " + std::to_string(owned) + ", cash " +
                                                           std::to_string(cash) + ", weapon " + std::to_string(current));
     }},
    {"won mission",
     {{"TOTAL_CASH", 300}},
     R"(
objects:
  - {name: Player, components: [{type: FPSPlayer}]}
  - name: Mission
    components: [{type: MissionManager, nextMissionToUnlockPref: Is_Level2_Locked, missionCompleteObjects: Complete,
                  fps_player: Player}]
  - name: Complete
    active: false
    components: [{type: Text}, {type: RewardCashDisplay, mText: Complete, playerHealthScript: Player}]
)",
     [](World& w) {
       w.frames(1);
       w.get<game::MissionManager>("Mission")->onMissionComplete();
       w.seconds(3);  // the completion screen shows after two seconds and pays
     },
     [](engine::Settings& s, bool done) {
       const int unlocked = s.getInt("Is_Level2_Locked"), cash = s.getInt("TOTAL_CASH");
       const bool before = unlocked == 0 && cash == 300;
       const bool after = unlocked == 1 && cash == 300 + 20000;  // full health pays 20,000
       return expect(done ? after : before || after,
                     "unlocked " + std::to_string(unlocked) + ", cash " + std::to_string(cash));
     }},
    {"finished video",
     {{"TOTAL_CASH", 5}},
     R"(
objects:
  - name: Menu
    components: [{type: MenuManager_2, weaponStoreObjects: Store}]
  - {name: Store, active: false}
  - name: Watcher
    components: [{type: Text}, {type: CashReceive, m_ManagerScript: Menu, rewardStatusText: Watcher}]
)",
     [](World& w) {
       w.frames(2);
       w.prefs().setInt("RewardedVideoStatus", 1);  // as the ad manager stores a finished video
       w.frames(2);
     },
     [](engine::Settings& s, bool done) {
       // A finished video is paid once its outcome reached the store: cash of before or after.
       const int cash = s.getInt("TOTAL_CASH"), status = s.getInt("RewardedVideoStatus");
       return expect((done ? cash == 10005 : cash == 5 || cash == 10005) && status != 1,
                     "cash " + std::to_string(cash) + ", status " + std::to_string(status));
     }},
};

// The next start: the start-up scene's first-run step.
void nextStart(const std::string& path) {
  World w;
  engine::setSettings(engine::Settings::open(path));
  EXPECT_TRUE(w.load("objects:\n  - {name: Prefs, components: [{type: PrefsInitializer}]}\n"));
  w.frames(1);
}

}  // namespace

TEST(KillSafety, AnActionKilledAfterAnyOfItsWritesLeavesTheProgressOfBeforeOrAfterIt) {
  const fs::path dir = fs::temp_directory_path() / ("outpost-test-killsafety-" + std::to_string(::getpid()));
  for (const Action& a : kActions) {
    bool finished = false;
    for (int killAt = 1; !finished && killAt < 20; ++killAt) {
      SCOPED_TRACE(std::string(a.name) + ", killed after write " + std::to_string(killAt));
      fs::remove_all(dir);
      fs::create_directories(dir);
      const std::string path = (dir / "settings.db").string();
      {
        auto s = engine::Settings::open(path);
        s->setInt("FIRST_TIME", 1);
        for (auto& [k, v] : a.before) s->setInt(k, v);
      }
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        engine::log::setEcho(false);
        World w;
        engine::setSettings(engine::Settings::open(path));
        if (!w.load(a.scene)) ::_exit(3);
        g_killAt = killAt;
        g_commits = 0;
        engine::Settings::setCommitObserver(countCommit);
        a.act(w);
        engine::Settings::setCommitObserver(nullptr);
        ::_exit(0);
      }
      int status = 0;
      ::waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
      finished = WIFEXITED(status);
      ASSERT_EQ(testing_support::integrity(path), "ok");
      nextStart(path);
      auto s = engine::Settings::open(path);
      EXPECT_EQ(a.judge(*s, finished), "");
    }
    EXPECT_TRUE(finished) << a.name << " ran to its end";
  }
  fs::remove_all(dir);
}
