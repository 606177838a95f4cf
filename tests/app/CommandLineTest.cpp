// The outpost program from outside: options, the settings command, scene checks, a headless run.
#include <gtest/gtest.h>

#include "support/Program.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
using testing_support::Result;
using testing_support::run;

fs::path tempFile(const std::string& name) {
  return fs::temp_directory_path() / ("outpost-cli-" + std::to_string(::getpid()) + "-" + name);
}
}  // namespace

TEST(CommandLine, SettingsCommandReadsAndWrites) {
  const fs::path db = tempFile("settings.db");
  fs::remove(db);
  EXPECT_EQ(run("settings set TOTAL_CASH 5000 --settings " + db.string()).status, 0);
  EXPECT_EQ(run("settings get TOTAL_CASH --settings " + db.string()).output, "5000\n");
  EXPECT_EQ(run("settings get NEVER --settings " + db.string()).output, "0\n");
  EXPECT_EQ(run("settings set TOTAL_CASH lots --settings " + db.string()).status, 2);
  EXPECT_EQ(run("settings list --settings " + db.string()).output, "TOTAL_CASH = 5000\n");
  fs::remove(db);
}

TEST(CommandLine, BadOptionsAndScriptsAreOneMessageAndANonZeroExitWithNothingStored) {
  const fs::path db = tempFile("bad.db");
  fs::remove(db);
  const fs::path script = tempFile("bad.txt");
  std::ofstream(script) << "0 key Escape\n5 jump around\n";
  for (const std::string& args : {std::string("--headless --frames -3"), std::string("--headless --screen 12by7"),
                                  std::string("--headless --host sometimes"), std::string("--no-such-option"),
                                  "--headless --input " + script.string(), std::string("--headless --scene Nowhere")}) {
    Result r = run(args + " --settings " + db.string());
    EXPECT_EQ(r.status, 2) << args << ": a usage error\n" << r.output;
    EXPECT_FALSE(r.output.empty()) << args;
  }
  EXPECT_NE(run("--headless --input " + script.string()).output.find(":2: unknown verb 'jump'"), std::string::npos);
  fs::remove(script);
  fs::remove(db);
}

TEST(CommandLine, CheckPassesForTheShippedScenesAndAHeadlessRunStarts) {
  Result check = run("check");
  EXPECT_EQ(check.status, 0) << check.output;
  const fs::path db = tempFile("run.db");
  fs::remove(db);
  Result r = run("--headless --frames 30 --settings " + db.string());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(run("settings get FIRST_TIME --settings " + db.string()).output, "1\n");
  fs::remove(db);
}

TEST(CommandLine, ExitStatusIsZeroOneOrTwoAndSaidInTheHelp) {
  const Result version = run("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "outpost " OUTPOST_VERSION "\n");
  const Result help = run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("Exit status:\n  0  success"), std::string::npos) << help.output;
  // CLI11's own codes (106 for a bad value, 109 for an unknown argument) never reach the shell.
  for (const char* args : {"--frames", "--seed many", "--no-such-option", "check --frames", "settings frob"})
    EXPECT_EQ(run(args).status, 2) << args;
  // A campaign cut short is lost: a failure of the run, not of its command line.
  EXPECT_EQ(run("--autoplay --frames 30").status, 1);
}

TEST(CommandLine, AssetsAreFoundBesideTheProgramUnlessTheEnvironmentOrTheCommandLinePointsElsewhere) {
  // The tests run in the build tree, away from the sources: the program's own location leads to them.
  EXPECT_EQ(run("check").status, 0);
  const Result env = run("check", "OUTPOST_ASSETS=/nonexistent");
  EXPECT_EQ(env.status, 1);
  EXPECT_NE(env.output.find("no game assets in /nonexistent (no build.yaml); set OUTPOST_ASSETS or pass --assets DIR"),
            std::string::npos)
      << env.output;
  EXPECT_EQ(run("check --assets " OUTPOST_ASSETS_DIR, "OUTPOST_ASSETS=/nonexistent").status, 0) << "--assets wins";
  const fs::path db = tempFile("assets.db");
  EXPECT_EQ(run("--headless --frames 1 --settings " + db.string(), "OUTPOST_ASSETS=/nonexistent").status, 2);
  fs::remove(db);
}

TEST(CommandLine, HelpListsThePlayersOptionsBeforeTheDeveloperTools) {
  Result r = run("--help");
  EXPECT_EQ(r.status, 0);
  const std::string& out = r.output;
  const auto player = out.find("Player options"), dev = out.find("Developer tools");
  ASSERT_NE(player, std::string::npos) << out;
  ASSERT_NE(dev, std::string::npos) << out;
  EXPECT_LT(player, dev);
  for (const char* o : {"--settings", "--help", "--version"}) {
    const auto at = out.find(o);
    EXPECT_TRUE(at > player && at < dev) << o;
  }
  for (const char* o : {"--monkey", "--ads", "--host", "--dt", "--autoplay", "--input", "--seed"})
    EXPECT_GT(out.find(std::string("  ") + o), dev) << o;
}

// `settings list` and `settings get` only read: a file that is no store is left as it is, a
// missing store is not created, and with neither HOME nor XDG_DATA_HOME nothing appears in the
// working directory. `settings set` refuses what the game never writes.
TEST(CommandLine, SettingsReadsTouchNoFileAndSetRefusesWhatTheGameNeverWrites) {
  const fs::path dir = tempFile("settings-dir");
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path notes = dir / "notes.txt";
  std::ofstream(notes) << "my notes, not a store\n" << std::string(5000, 'n');
  const auto listing = [&] {
    std::string names;
    for (auto& e : fs::recursive_directory_iterator(dir)) names += e.path().filename().string() + " ";
    return names;
  };
  const std::string before = listing();
  for (const std::string& args : {"settings list --settings " + notes.string(),
                                  "settings get TOTAL_CASH --settings " + notes.string()}) {
    Result r = run(args);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_NE(r.output.find("not a settings store"), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  }
  Result missing = run("settings get TOTAL_CASH --settings " + (dir / "none" / "settings.db").string());
  EXPECT_EQ(missing.output, "0\n");
  run("settings list", "cd " + dir.string() + " && env -u HOME -u XDG_DATA_HOME");  // the passwd home, read only
  EXPECT_EQ(listing(), before) << "a read created, renamed or moved a file";

  const fs::path db = dir / "settings.db";
  EXPECT_EQ(run("settings set TOTAL_CASH 300 --settings " + db.string()).status, 0);
  struct Refused {
    std::string args, message;
  };
  for (const Refused& c : {Refused{"TOTAL_CASH -5", "TOTAL_CASH cannot be negative"},
                           Refused{"\"$(printf 'FAKE = 1\\nTOTAL')\" 1", "control characters"},
                           Refused{"'' 1", "cannot be empty"}}) {
    Result r = run("settings set " + c.args + " --settings " + db.string());
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
  EXPECT_EQ(run("settings list --settings " + db.string()).output, "TOTAL_CASH = 300\n");
  fs::remove_all(dir);
}

// Hostile values on the command line: each is one short message and a usage error before
// anything runs.
TEST(CommandLine, NumbersThatAreNoNumbersAndPathsThatCannotBeUsedAreRefusedInOneShortMessage) {
  const fs::path db = tempFile("hostile.db");
  fs::remove(db);
  struct Case {
    std::string args, message;
  };
  const std::string longPath(100000, 'c');
  for (const Case& c : {Case{"--headless --dt nan", "not a finite number"},
                        Case{"--headless --dt inf", "not a finite number"},
                        Case{"--headless --frames -1", "not in range 0 to 1000000000"},
                        Case{"--headless --frames 99999999999", "not in range"},
                        Case{"--monkey --frames 5 --record /nonexistent/dir/run.txt", "--record /nonexistent/dir/run.txt"},
                        Case{"--headless --input " + fs::temp_directory_path().string(), "is a directory"},
                        Case{"--headless --host jvm --host-classpath " + longPath, "(100000 characters)"}}) {
    Result r = run(c.args + " --settings " + db.string());
    EXPECT_EQ(r.status, 2) << c.args.substr(0, 80) << "\n" << r.output.substr(0, 400);
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args.substr(0, 80) << "\n" << r.output.substr(0, 400);
    EXPECT_LT(r.output.size(), 600u) << c.args.substr(0, 80);
  }
  fs::remove(db);
}

// A start the game cannot make, or a scene of the campaign it cannot load on the way, is one line
// on standard error that says what is wrong, with the usage error's 2 (the run's failure's 1 for
// a scene reached later), however quiet the run's log is (the autoplay player keeps it quiet).
TEST(CommandLine, AStartOrASceneThatCannotBeUsedIsOneLineOnStandardError) {
  const fs::path dir = tempFile("badscenes"), db = tempFile("badscenes.db");
  fs::remove_all(dir);
  fs::copy(OUTPOST_ASSETS_DIR, dir, fs::copy_options::recursive);
  // An unknown field in a scene file, as a hand-edited file would have.
  auto spoil = [&](const char* scene) {
    const fs::path file = dir / "scenes" / scene;
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find("{type: ");  // the first component written inline, after its type's name
    ASSERT_NE(at, std::string::npos) << scene;
    text.insert(text.find_first_of(",}", at), ", bogusField: 1");
    std::ofstream(file) << text;
  };
  const std::string assets = " --assets " + dir.string() + " --settings " + db.string();
  struct Case {
    std::string args;
    int status;
    std::string message;
  };
  std::vector<Case> cases{
      {"--headless --autoplay --scene Nowhere", 2, "outpost: cannot start in scene 'Nowhere': scene 'Nowhere' is not in the build list"},
      {"--headless --frames 5 --scene Nowhere", 2, "outpost: cannot start in scene 'Nowhere': scene 'Nowhere' is not in the build list"},
      {"--headless --autoplay --ads sometimes", 2, "outpost: --ads sometimes: adnetworks: unknown ad preset 'sometimes'"},
  };
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
      spoil("2_Menu.yaml");
      cases = {{"--headless --autoplay" + assets, 1, "outpost: autoplay stopped: cannot load scene '2_Menu'"}};
    }
    for (const Case& c : cases) {
      const Result err = run(c.args, "", " 2>&1 >/dev/null");
      EXPECT_EQ(err.status, c.status) << c.args << "\n" << err.output;
      EXPECT_EQ(err.output.rfind(c.message, 0), 0u) << c.args << "\n" << err.output;
      EXPECT_EQ(std::count(err.output.begin(), err.output.end(), '\n'), 1) << c.args << "\n" << err.output;
    }
  }
  EXPECT_NE(run("--headless --autoplay" + assets, "", " 2>&1 >/dev/null").output.find("scenes/2_Menu.yaml:"), std::string::npos)
      << "the fault itself, with its file and line";
  spoil("1_Splash.yaml");
  const Result start = run("--headless --autoplay" + assets, "", " 2>&1 >/dev/null");
  EXPECT_EQ(start.status, 2);
  EXPECT_EQ(start.output.rfind("outpost: cannot start in scene '1_Splash': scenes/1_Splash.yaml:", 0), 0u) << start.output;
  EXPECT_NE(start.output.find(".bogusField: unknown field"), std::string::npos) << start.output;
  fs::remove_all(dir);
  fs::remove(db);
}

// The game's error lines (a damaged store kept aside, say) are diagnostics on standard error;
// standard output keeps the game's own log lines and nothing else.
TEST(CommandLine, TheGamesErrorLinesGoToStandardErrorAndItsLogToStandardOutput) {
  const fs::path db = tempFile("damaged.db");
  std::ofstream(db) << std::string(3000, 'x');  // no SQLite file
  const std::string args = "--headless --frames 30 --settings " + db.string();
  const Result out = run(args, "", " 2>/dev/null");
  for (const auto& e : fs::directory_iterator(db.parent_path()))  // the damaged file, kept aside
    if (e.path().filename().string().rfind(db.filename().string() + ".damaged", 0) == 0) fs::remove(e.path());
  std::ofstream(db, std::ios::trunc) << std::string(3000, 'x');
  const Result err = run(args, "", " 2>&1 >/dev/null");
  EXPECT_EQ(out.status, 0);
  EXPECT_NE(out.output.find("Awake Function Calling"), std::string::npos) << "the game's log\n" << out.output;
  EXPECT_EQ(out.output.find("error: "), std::string::npos) << out.output;
  EXPECT_EQ(err.output.rfind("error: stored settings at " + db.string() + " were damaged", 0), 0u) << err.output;
  EXPECT_EQ(std::count(err.output.begin(), err.output.end(), '\n'), 1) << err.output;
  for (const auto& e : fs::directory_iterator(db.parent_path()))
    if (e.path().filename().string().rfind(db.filename().string(), 0) == 0) fs::remove(e.path());
}

// A shared template with a wrong reference is at fault in every scene that copies it; each line
// names the template's file and line, and the scene, so the copies can be told apart.
TEST(CommandLine, CheckNamesTheSceneOfAFaultInASharedTemplate) {
  const fs::path dir = tempFile("shared");
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "build.yaml") << "scenes:\n  - {name: A, file: a.yaml}\n  - {name: B, file: b.yaml}\n"
                                       "  - {name: C, file: c.yaml}\ntemplates: [t.yaml]\n";
  std::ofstream(dir / "t.yaml") << "templates:\n  - name: T\n    components: [{type: ConditionalControl, otherObject: Nowhere}]\n";
  std::ofstream(dir / "a.yaml") << "objects: [{name: X, template: T}]\n";
  std::ofstream(dir / "b.yaml") << "objects: [{name: Y, template: T}]\n";
  std::ofstream(dir / "c.yaml") << "objects: [{name: Z, components: [{type: Bogus}]}]\n";
  Result r = run("check --assets " + dir.string());
  EXPECT_EQ(r.status, 1) << r.output;
  for (const char* scene : {"A", "B"})
    EXPECT_NE(r.output.find("t.yaml:3: T/ConditionalControl.otherObject: no object at path 'Nowhere' (scene '" +
                            std::string(scene) + "')\n"),
              std::string::npos)
        << scene << "\n" << r.output;
  // A fault in the scene's own file already says where it is.
  EXPECT_NE(r.output.find("c.yaml:1: Z/Bogus: unknown component type\n"), std::string::npos) << r.output;
  fs::remove_all(dir);
}

// The assets' build list and what it names, written wrongly or with hostile intent: `check`
// reports each with its line and what is wrong, and never hangs on a FIFO.
TEST(CommandLine, CheckRefusesBuildListsTheGameCannotStartFrom) {
  const fs::path dir = tempFile("assets");
  struct Case {
    std::string name, buildList, message;
  };
  const std::string ok = "  - {name: A, file: a.yaml}\n";
  for (const Case& c : {
           Case{"empty file", "", "build.yaml:1: the build list is a map with 'scenes'"},
           Case{"no scenes", "scenes: []\n", "build.yaml:1: 'scenes' must list at least one scene"},
           Case{"a scalar", "scenes: 5\n", "build.yaml:1: 'scenes' must list at least one scene"},
           Case{"twice", "scenes:\n" + ok + ok, "build.yaml:3: scene 'A' is listed twice"},
           Case{"no file", "scenes:\n  - {name: A}\n", "build.yaml:2: a scene is { name: NAME, file: FILE }"},
           Case{"template outside", "scenes:\n" + ok + "templates: [../../etc/passwd]\n",
                "build.yaml:3: template file '../../etc/passwd' climbs out"},
           Case{"scene through a link", "scenes:\n  - {name: A, file: link.yaml}\n", "leads out of the assets"},
           Case{"scene is a directory", "scenes:\n  - {name: A, file: sub}\n", "sub: the scene file is a directory"},
           Case{"scene is a FIFO", "scenes:\n  - {name: A, file: fifo}\n", "fifo: the scene file is not a regular file"},
           Case{"nested too deeply", "scenes:\n" + ok + "x: " + std::string(5000, '[') + "\n", "build.yaml:3: nested too deeply to read"},
       }) {
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "a.yaml") << "objects: []\n";
    fs::create_symlink("/etc/hostname", dir / "link.yaml");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::ofstream(dir / "build.yaml") << c.buildList;
    Result r = run("check --assets " + dir.string(), "timeout 20");
    EXPECT_EQ(r.status, 1) << c.name << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.name << "\n" << r.output;
  }
  fs::remove_all(dir);
}
