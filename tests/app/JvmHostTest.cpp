// outpost --host jvm: the Java host runs in the game's process; the game's controls reach it
// through JNI and its answer comes back into the game.
#ifdef OUTPOST_HAS_JNI
#include "support/Program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using testing_support::Result;

// Runs outpost with `args` (and environment settings `env` before it), with a settings file of
// its own.
Result run(const std::string& args, const std::string& env = "") {
  const std::string db = (std::filesystem::temp_directory_path() / ("outpost-jvm-" + std::to_string(::getpid()) + ".db")).string();
  std::filesystem::remove(db);
  Result r = testing_support::run(args + " --settings " + db, env);
  std::filesystem::remove(db);
  return r;
}

bool has(const Result& r, const std::string& line) { return r.output.find(line + "\n") != std::string::npos; }

}  // namespace

TEST(JvmHostRun, ControlsReachTheJavaHostAndItsAnswerComesBack) {
  const std::string dir = std::string(OUTPOST_FIXTURES_DIR) + "/jvmhost";
  // The host answers at once, within its call: the answer is there between the next frames.
  Result r = run("--headless --host jvm --assets " + dir + " --scene HostControls --frames 60 --input " + dir +
                     "/presses.txt",
                 "JAVA_TOOL_OPTIONS=-Doutpost.host.rewardDelayMs=0");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(has(r, "视频广告DeLock1")) << r.output;
  EXPECT_TRUE(has(r, "host activity: GameVideo1(1)")) << r.output;
  EXPECT_TRUE(has(r, "host activity: KeFu()")) << r.output;
  // Nothing was stored for DeLock1 in this scene: the answer arrives, and is one error line.
  EXPECT_TRUE(has(r, "error: AndroidTool.AdSuccessCallBack: 此委托没有数据DeLock1")) << r.output;
}

// The host's rewarded video takes time on the clock; a headless run goes faster than that, so
// without a word from the environment the host answers at once and the same script gives the
// same run: the answer to the press of frame 1 is there in frame 2, whatever the machine's load.
TEST(JvmHostRun, AHeadlessRunGetsTheHostsAnswerAtTheSameFrameEveryTime) {
  const std::string dir = std::string(OUTPOST_FIXTURES_DIR) + "/jvmhost";
  for (int i = 0; i < 2; ++i) {
    Result r = run("--headless --log-frames --host jvm --assets " + dir + " --scene HostControls --frames 60 --input " +
                       dir + "/presses.txt",
                   "env -u JAVA_TOOL_OPTIONS");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r, "     2    0.0333  error: AndroidTool.AdSuccessCallBack: 此委托没有数据DeLock1")) << r.output;
  }
}

TEST(JvmHostRun, AJavaHostThatCannotStartIsOneMessageAndANonZeroExit) {
  Result r = run("--headless --host jvm --host-classpath /nonexistent --frames 1");
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(has(r, "outpost: --host jvm: no host bridge class outpost/host/ActivityBridge on /nonexistent "
                     "(java.lang.NoClassDefFoundError: outpost/host/ActivityBridge)"))
      << r.output;
}

// With the JDK hidden (a private mount namespace lays an empty directory over it) the game,
// check, settings and --help start as ever; only --host jvm needs a JVM, and says in one line
// that there is none.
TEST(JvmHostRun, WithoutAJdkEverythingStartsAndOnlyTheJavaHostIsRefusedInOneLine) {
  const std::string empty = (std::filesystem::temp_directory_path() / ("outpost-nojdk-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(empty);
  const std::string hide = "unshare --mount --map-root-user sh -c 'mount --bind " + empty + " " + OUTPOST_JDK_DIR +
                           " && exec env -u JAVA_HOME \"$0\" \"$@\"'";
  if (testing_support::run("--version", hide).status != 0 &&
      testing_support::run("--version", "unshare --mount --map-root-user true &&").status != 0)
    GTEST_SKIP() << "no private mount namespace here to hide the JDK in";
  struct Case {
    std::string args;
    int status;
  };
  for (const Case& c : {Case{"--help", 0}, Case{"check", 0}, Case{"settings list", 0}, Case{"--headless --frames 30", 0},
                        Case{"--headless --frames 30 --host jvm", 2}}) {
    Result r = run(c.args, hide);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
    EXPECT_EQ(r.output.find("libjvm.so: cannot open shared object"), std::string::npos) << c.args;
    if (c.status == 2) {
      EXPECT_NE(r.output.find("no Java VM found"), std::string::npos) << r.output;
      EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
  }
  std::filesystem::remove_all(empty);
}

#endif
