#include "app/Runner.h"

#ifdef OUTPOST_DESKTOP
#include "app/desktop/Desktop.h"
#endif
#include "app/Autoplay.h"
#include "app/Monkey.h"
#include "app/Paths.h"
#include "app/ScriptVerbs.h"
#include "engine/core/Host.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#ifdef OUTPOST_HAS_JNI
#include "engine/jni/JniHost.h"
#endif
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "kits/adnetworks/EngineHook.h"
#include "kits/adnetworks/Simulation.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <utility>
#include <vector>

namespace outpost::app {
namespace {

// Faults as one message: the first few, then how many more.
std::string joinFaults(const std::vector<std::string>& faults) {
  constexpr size_t kShown = 3;
  std::string out;
  for (size_t i = 0; i < faults.size() && i < kShown; ++i) out += (i ? "; " : "") + faults[i];
  if (faults.size() > kShown) out += " (and " + std::to_string(faults.size() - kShown) + " more)";
  return out;
}

// Runs `step` with the game's log held back, and gives the errors it logged (its own when it
// failed without one): a usage error is said once, on standard error.
template <class Step>
std::vector<std::string> loggedErrors(Step step) {
  std::vector<std::string> errors;
  engine::log::setEcho(false);
  const int sink = engine::log::addSink([&](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Error) errors.emplace_back(text);
  });
  const bool ok = step();
  engine::log::removeSink(sink);
  engine::log::setEcho(true);
  if (!ok && errors.empty()) errors.emplace_back("refused");
  if (ok) errors.clear();
  return errors;
}

struct Options {
  bool headless = false;
  std::string scene = "1_Splash";
  long frames = -1;
  double dt = 1.0 / 60.0;
  uint32_t seed = 1;
  std::string settingsPath;
  std::string assets;
  std::string screen = "1920x1080";
  std::string input;
  std::string host = "none";
  std::string ads = "fill";
  std::string hostClasspath;
  bool dtGiven = false;
  // The window.
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = false;
  std::pair<long, std::string> screenshot{-1, ""};
  bool printFrameTime = false;
  bool logFrames = false;
  int quality = -1;
  bool autoplay = false;
  bool monkey = false;
  std::string record;
};

bool parseScreen(const std::string& s, int& w, int& h) {
  const auto x = s.find('x');
  if (x == std::string::npos) return false;
  auto [p1, e1] = std::from_chars(s.data(), s.data() + x, w);
  auto [p2, e2] = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
  return e1 == std::errc() && e2 == std::errc() && p1 == s.data() + x && p2 == s.data() + s.size() && w > 0 &&
         h > 0 && w <= 16384 && h <= 16384;
}

// The host names this build offers; "jvm" needs a JDK at build time.
std::vector<std::string> hostChoices() {
  std::vector<std::string> names{"none", "record", "fail"};
#ifdef OUTPOST_HAS_JNI
  names.push_back("jvm");
#endif
  return names;
}

#ifdef OUTPOST_HAS_JNI
// The Java host answers a rewarded video after a delay of the clock on the wall. A run with a
// fixed frame time goes as fast as the machine, so an answer that late would come at a frame
// that depends on the machine and its load (in a short headless run, never), and the same
// script would not give the same run. There the host answers at once, between the next frames,
// unless the environment's JAVA_TOOL_OPTIONS sets the delay.
std::vector<std::string> jvmHostOptions(const Options& o) {
  const char* tool = std::getenv("JAVA_TOOL_OPTIONS");
  if (!(o.headless || o.dtGiven) || (tool && std::string_view(tool).find("outpost.host.rewardDelayMs") !=
                                                 std::string_view::npos))
    return {};
  return {"-Doutpost.host.rewardDelayMs=0"};
}
#endif

std::unique_ptr<engine::HostBridge> makeHost(const Options& o) {
  if (o.host == "record") return engine::makeRecordingHost();
  if (o.host == "fail") return engine::makeFailingHost();
#ifdef OUTPOST_HAS_JNI
  if (o.host == "jvm") {
    const char* env = std::getenv("OUTPOST_HOST_CLASSPATH");
    const std::string installed = installedHostJar();
    return engine::makeJvmHost(!o.hostClasspath.empty() ? o.hostClasspath
                               : env && *env           ? std::string(env)
                               : !installed.empty()    ? installed
                                                       : engine::jni::builtHostClasspath(),
                               jvmHostOptions(o));
  }
#endif
  return engine::makeNoHost();
}

// The autoplay player plays the campaign; the game's own log stays quiet so that its progress
// lines stand out. Exits 0 only when the campaign was won.
// Someone comparing a run with the timings they expect needs to know when each line came: the
// frame (counted as an input script counts them, from 0) and the game time, which stands still
// while the game is paused. The echo is replaced for the rest of the run.
void logWithFrames(engine::Engine& eng) {
  engine::log::setEcho(false);
  engine::log::addSink([&eng](engine::LogLevel level, std::string_view text) {
    const char* mark = level == engine::LogLevel::Warning ? "warning: " : level == engine::LogLevel::Error ? "error: " : "";
    std::FILE* out = level == engine::LogLevel::Error ? stderr : stdout;
    std::fprintf(out, "%6d %9.4f  %s%.*s\n", eng.time.frameCount, eng.time.time, mark, static_cast<int>(text.size()),
                 text.data());
    std::fflush(out);
  });
}

int runAutoplay(engine::Engine& eng, const Options& o) {
  Autoplay::Options ao;
  ao.seed = o.seed;
  if (o.frames >= 0) ao.maxSimSeconds = static_cast<double>(o.frames) * o.dt;
  Autoplay player(eng, ao);
  // A scene of the campaign that cannot be loaded ends the run at once, said on standard error
  // (the game's log is quiet here, and the player would only wait for the time limit).
  std::vector<std::string> faults;
  std::string failed;
  const int sink = engine::log::addSink([&](engine::LogLevel level, std::string_view text) {
    if (level != engine::LogLevel::Error) return;
    if (text.rfind("cannot load scene", 0) == 0) failed = text;
    else faults.emplace_back(text);
  });
  while (!player.finished() && !eng.quitRequested()) {
    player.beforeFrame();
    if (player.finished()) break;
    faults.clear();
    eng.step();
    if (!failed.empty()) break;
  }
  engine::log::removeSink(sink);
  engine::log::setEcho(true);
  if (!failed.empty()) {
    std::fprintf(stderr, "outpost: autoplay stopped: %s%s%s\n", failed.c_str(), faults.empty() ? "" : ": ",
                 joinFaults(faults).c_str());
    return 1;
  }
  return player.won() ? 0 : 1;
}

// The monkey run: random input over every scene, the invariants checked after each frame. Its
// own lines go to standard error, so standard output holds the game's log exactly as a replay
// of the recorded script prints it.
int runMonkey(engine::Engine& eng, const Options& o) {
  const long frames = o.frames < 0 ? 216000 : o.frames;  // an hour of play at 60 frames a second
  std::fprintf(stderr, "monkey: seed %u, %ld frames%s%s\n", o.seed, frames,
               o.record.empty() ? "" : "; replay: outpost --headless --input ", o.record.c_str());
  Monkey monkey(eng, {o.seed, o.record});
  for (long i = 0; i < frames; ++i) {
    if (eng.quitRequested()) {
      std::fprintf(stderr, "monkey: the game quit through one of its controls at frame %d\n", eng.time.frameCount);
      break;
    }
    monkey.beforeFrame();
    eng.step();
    if (!monkey.afterFrame()) {
      std::fprintf(stderr, "monkey: invariant broken at %s (seed %u)\n", monkey.failure().c_str(), o.seed);
      return 1;
    }
  }
  std::fprintf(stderr, "%s\nmonkey: every invariant held (seed %u)\n", monkey.summary().c_str(), o.seed);
  return 0;
}

int runGame(const Options& o) {
  int w = 0, h = 0;
  if (o.headless && !parseScreen(o.screen, w, h)) {
    std::fprintf(stderr, "outpost: --screen takes WIDTHxHEIGHT, for example 1920x1080 (not '%s')\n", o.screen.c_str());
    return 2;
  }
#ifdef OUTPOST_DESKTOP
  std::unique_ptr<desktop::Desktop> window;
  if (!o.headless) {
    desktop::WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.fullscreen = o.fullscreen;
    wo.vsync = o.vsync;
    wo.frames = o.frames;
    wo.fixedFrameTime = o.dtGiven ? o.dt : 0;
    wo.screenshotFrame = o.screenshot.first;
    wo.screenshotPath = o.screenshot.second;
    wo.showFrameTime = o.printFrameTime;
    wo.quality = o.quality;
    std::string error;
    window = desktop::Desktop::open(wo, error);
    if (!window) {
      std::fprintf(stderr, "outpost: %s (--headless plays without a window)\n", error.c_str());
      return 1;
    }
    w = window->width();
    h = window->height();
  }
#else
  if (!o.headless) {
    std::fprintf(stderr, "outpost: this build has no window (built with OUTPOST_DESKTOP=OFF); run it with --headless\n");
    return 2;
  }
#endif
  engine::EngineConfig cfg;
  cfg.assetsDir = assetsDir(o.assets);
  cfg.frameTime = static_cast<float>(o.dt);
  cfg.seed = o.seed;
  cfg.screenWidth = w;
  cfg.screenHeight = h;
#ifdef OUTPOST_WEB_PAGE
  // The page's frames are called by the browser after this function has gone (its stack with
  // it): the engine lives for as long as the page.
  engine::Engine& eng = *new engine::Engine(cfg);
#else
  engine::Engine eng(cfg);
#endif
  // The simulated ad networks and the stored settings are this engine's.
  if (std::vector<std::string> faults =
          loggedErrors([&] { return eng.service<adnetworks::Simulation>().applyPreset(o.ads); });
      !faults.empty()) {
    std::fprintf(stderr, "outpost: --ads %s: %s\n", o.ads.c_str(), joinFaults(faults).c_str());
    return 2;
  }
  try {
    engine::setHost(makeHost(o));
  } catch (const engine::HostCallError& e) {
    std::fprintf(stderr, "outpost: --host %s: %s\n", o.host.c_str(), e.what());
    return 2;
  }
  // The autoplay player and the monkey start from a first launch (the engine's store in memory)
  // and leave the player's own progress alone, unless they are given a store to play on.
  if (!(o.autoplay || o.monkey) || !o.settingsPath.empty())
    eng.setSettings(engine::Settings::open(o.settingsPath.empty() ? engine::defaultSettingsPath() : o.settingsPath));
  adnetworks::attachToEngine(eng);
  std::string error = missingAssets(cfg.assetsDir);
  if (!error.empty() || !eng.scenes().loadBuildList(cfg.assetsDir, error)) {
    std::fprintf(stderr, "outpost: %s\n", error.c_str());
    return 2;
  }
  registerScriptVerbs();
  if (!o.input.empty()) {
    if (std::string e = eng.input().loadScript(o.input); !e.empty()) {
      std::fprintf(stderr, "outpost: %s\n", e.c_str());
      return 2;
    }
  }
  if (o.autoplay) {
    const char* verbose = std::getenv("OUTPOST_AUTOPLAY_LOG");  // the game's log too, for debugging a run
    engine::log::setEcho(verbose && *verbose == '1');
  }
  // Stamped from the start, so the first scene's creation lines say frame 0 too.
  if (o.logFrames && !o.autoplay && !o.monkey) logWithFrames(eng);
  if (std::vector<std::string> faults; !eng.scenes().switchTo(o.scene, faults)) {
    std::fprintf(stderr, "outpost: cannot start in scene '%s': %s\n", o.scene.c_str(), joinFaults(faults).c_str());
    return 2;
  }
  if (o.autoplay) return runAutoplay(eng, o);
  if (o.monkey) return runMonkey(eng, o);
#ifdef OUTPOST_DESKTOP
#ifdef OUTPOST_WEB_PAGE
  if (window) return window.release()->play(eng);  // the window too lives as long as the page
#else
  if (window) return window->play(eng);
#endif
#endif
  const long frames = o.frames < 0 ? 600 : o.frames;
  for (long i = 0; i < frames && !eng.quitRequested(); ++i) eng.step();
  return 0;
}

int checkScenes(const std::string& dir) {
  engine::Engine eng({dir});  // its settings in memory
  std::string error = missingAssets(dir);
  if (!error.empty() || !eng.scenes().loadBuildList(dir, error)) {
    std::fprintf(stderr, "outpost: %s\n", error.c_str());
    return 1;
  }
  engine::log::setEcho(false);
  std::vector<std::string> warnings;
  auto faults = eng.scenes().checkAll(&warnings);
  engine::log::setEcho(true);
  for (auto& f : faults) std::printf("%s\n", f.c_str());
  for (auto& w : warnings) std::printf("warning: %s\n", w.c_str());
  std::printf("%zu scene(s) checked, %zu fault(s)\n", eng.scenes().buildList().size(), faults.size());
  return faults.empty() ? 0 : 1;
}

// What a shell script may rely on; written in --help and the manual page.
constexpr int kExitSuccess = 0;
constexpr int kExitUsage = 2;
constexpr const char* kExitStatusText =
    "Exit status:\n"
    "  0  success: the run ended as asked, the campaign was won, the check found no fault\n"
    "  1  the run failed: a lost campaign, a failed check or monkey run, a store or window that cannot be opened\n"
    "  2  a usage error: an unknown option, a missing or bad value, a scene or input script that cannot be used\n";

std::string helpFooter() {
  std::string text;
#ifdef OUTPOST_DESKTOP
  text += "Controls in the window:\n" + desktop::controlsText() + "\n";
#endif
  return text + kExitStatusText;
}

// More frames than anyone runs (over six months at 60 frames a second); a bound that reads well
// in the message of a refused value.
constexpr long kMaxFrames = 1'000'000'000;

// CLI11 reads "nan" and "inf" as numbers, and nan passes every range check.
CLI::Validator finiteNumber() {
  return CLI::Validator(
      [](std::string& s) -> std::string {
        char* end = nullptr;
        const double d = std::strtod(s.c_str(), &end);
        if (end == s.c_str()) return "";  // not a number at all: the conversion says so
        return std::isfinite(d) ? "" : "'" + s + "' is not a finite number";
      },
      "FINITE", "finite");
}

// What `settings set` refuses: values the game itself never writes, which it would then keep
// (negative cash) or which would forge lines of `settings list` (a key with a line break).
std::string refusedSetting(const std::string& key, int value) {
  if (key.empty()) return "a key cannot be empty";
  for (const unsigned char c : key)
    if (c < 0x20 || c == 0x7f) return "a key cannot hold control characters (line breaks, tabs)";
  for (const char* counter : {"TOTAL_CASH", "cash", "boosts"})
    if (key == counter && value < 0) return key + " cannot be negative";
  return "";
}

// `settings list|get|set`. The reads create, rename and move nothing: a missing store reads as
// empty, a file that is no store is left as it is.
int settingsCommand(const Options& o, const std::string& verb, const std::string& key, int value) {
  const std::string path = !o.settingsPath.empty() ? o.settingsPath : engine::defaultSettingsPath();
  if (verb == "set") {
    if (std::string why = refusedSetting(key, value); !why.empty()) {
      std::fprintf(stderr, "outpost: settings set: %s\n", why.c_str());
      return kExitUsage;
    }
    auto store = engine::Settings::open(path);
    if (!store->persistent()) return 1;  // it said why
    store->setInt(key, value);
    return store->failedWrites() ? 1 : 0;
  }
  auto store = engine::Settings::open(path, engine::Settings::Access::ReadOnly);
  if (!store->openError().empty() && store->openError() != "no such file") {
    std::fprintf(stderr, "outpost: cannot read stored settings at %s: %s\n", path.c_str(), store->openError().c_str());
    return 1;
  }
  if (verb == "list")
    for (auto& [k, v] : store->all()) std::printf("%s = %d\n", k.c_str(), v);
  else
    std::printf("%d\n", store->getInt(key, 0));
  return 0;
}

}  // namespace

int run(int argc, char** argv) {
  CLI::App app{"Outpost: a first-person shooter campaign"};
  // What a player sets comes first; the tools for testing and developing the game follow under
  // a heading of their own.
  app.option_defaults()->group("Player options");
  app.set_help_flag("-h,--help", "Print this help and exit");
  app.set_version_flag("--version", "outpost " OUTPOST_VERSION);
  Options o;
#ifdef OUTPOST_DESKTOP
  app.add_option("--width", o.width, "Window width in pixels")->check(CLI::Range(64, 16384));
  app.add_option("--height", o.height, "Window height in pixels")->check(CLI::Range(64, 16384));
  app.add_flag("--fullscreen", o.fullscreen, "Fill the screen");
  app.add_flag("--vsync", o.vsync, "Wait for the display between frames");
  app.add_option("--quality", o.quality,
                 "Picture quality: 2 high, 1 medium (no shadows), 0 low (no shadows, the world at 2/3 resolution); "
                 "default: the player's option")
      ->check(CLI::Range(0, 2));
#endif
  app.add_option("--settings", o.settingsPath, "Stored settings file (default under $XDG_DATA_HOME/outpost)");

  const std::string dev = "Developer tools";
  app.add_flag("--headless", o.headless, "Run without a window, with a fixed frame time")->group(dev);
  app.add_option("--scene", o.scene, "Scene to start in (a name of the build list)")->group(dev);
  app.add_flag("--autoplay", o.autoplay,
               "Play the whole campaign by itself through the game's inputs (headless); exits 0 if it is won. "
               "Without --settings it plays on a fresh store in memory")
      ->group(dev);
  app.add_flag("--monkey", o.monkey,
               "Random input over every scene (headless), checking after each frame that cash is never negative, "
               "the mission and menu states are in range and there is one music player; --seed picks the run, "
               "--frames its length (default 216000, an hour), --record writes its input script for a replay")
      ->group(dev);
  app.add_option("--record", o.record, "With --monkey: write the run's input script to this file")->group(dev);
  app.add_option("--frames", o.frames, "Frames to run before quitting (headless: default 600; window: until closed)")
      ->check(CLI::Range(0L, kMaxFrames))
      ->group(dev);
  app.add_option("--dt", o.dt, "Frame time in seconds (headless; in the window a fixed one instead of the measured)")
      ->check(finiteNumber())
      ->check(CLI::Range(0.0001, 1.0))
      ->group(dev);
  app.add_option("--seed", o.seed, "Random seed")->group(dev);
  app.add_option("--assets", o.assets,
                 "Assets directory: scene files and build list (default: $OUTPOST_ASSETS, else share/outpost beside "
                 "the program's bin/)")
      ->group(dev);
  app.add_option("--screen", o.screen, "Screen size WIDTHxHEIGHT (headless)")->group(dev);
  app.add_option("--input", o.input, "Input script driving the run (events by frame)")->group(dev);
  app.add_flag("--log-frames", o.logFrames,
               "Headless: begin each log line with the frame it came in (the input script's count) and the game time")
      ->group(dev);
#ifdef OUTPOST_DESKTOP
  app.add_option("--screenshot", o.screenshot, "Save frame FRAME (from 0) of the window as a PNG at PATH, then quit")
      ->type_name("FRAME PATH")
      ->group(dev);
  app.add_flag("--print-frame-time", o.printFrameTime, "Print the average time a frame takes to draw, on exit")
      ->group(dev);
#endif
  app.footer(helpFooter());
  app.add_option("--ads", o.ads,
                 "Simulated ad networks: a preset (fill, nofill, slow, silent, skip, videofail, twice, instant, "
                 "sticky, unsupported) or a list such as nofill,unityads=fill")
      ->group(dev);
  app.add_option("--host", o.host, "Host-activity bridge: none, record, fail or jvm (a Java host in this process)")
      ->check(CLI::IsMember(hostChoices()))
      ->group(dev);
  app.add_option("--host-classpath", o.hostClasspath,
                 "Classpath of the Java host for --host jvm (default: $OUTPOST_HOST_CLASSPATH, else the built one)")
      ->group(dev);

  auto* check = app.add_subcommand("check", "Validate every scene of the build list");
  check->fallthrough();

  auto* settingsCmd = app.add_subcommand("settings", "Read or write the stored settings");
  settingsCmd->fallthrough();  // --settings and --assets belong to the whole program
  settingsCmd->require_subcommand(1);
  auto* list = settingsCmd->add_subcommand("list", "Every key and value");
  list->fallthrough();
  auto* get = settingsCmd->add_subcommand("get", "One value (0 if the key was never written)");
  std::string key;
  get->add_option("KEY", key)->required();
  get->fallthrough();
  auto* set = settingsCmd->add_subcommand("set", "Write one value");
  set->fallthrough();
  std::string setKey;
  int setValue = 0;
  set->add_option("KEY", setKey)->required();
  set->add_option("VALUE", setValue, "a 32-bit integer")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end here too, with 0; every other parse error is a usage error.
    return app.exit(e) == 0 ? kExitSuccess : kExitUsage;
  }
  if (o.autoplay || o.monkey) o.headless = true;  // they run at a fixed frame time, without a window
  if (o.monkey && (o.autoplay || !o.input.empty())) {
    std::fprintf(stderr, "outpost: --monkey makes its own input; it takes neither --autoplay nor --input\n");
    return 2;
  }
  o.dtGiven = app.count("--dt") > 0;
#ifdef OUTPOST_DESKTOP
  if (app.count("--screenshot") && o.screenshot.first < 0) {
    std::fprintf(stderr, "outpost: --screenshot takes a frame number from 0, not %ld\n", o.screenshot.first);
    return kExitUsage;
  }
#endif
  if (o.monkey && !o.record.empty()) {
    // Found out now, not after an hour of play that could not be replayed.
    std::FILE* f = std::fopen(o.record.c_str(), "w");
    if (!f) {
      std::fprintf(stderr, "outpost: --record %s: %s\n", o.record.c_str(), std::strerror(errno));
      return kExitUsage;
    }
    std::fclose(f);
  }

  if (*check) return checkScenes(assetsDir(o.assets));
  if (*settingsCmd) return settingsCommand(o, *list ? "list" : *get ? "get" : "set", *get ? key : setKey, setValue);
  return runGame(o);
}

}  // namespace outpost::app
