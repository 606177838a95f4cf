// The engine's own costs: per-frame dispatch against a plain virtual loop, named messages,
// delayed calls with many pending, and a steady frame of the splash scene (allocations).
#include "AllocCounter.h"

#include "engine/core/Host.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The work that is measured: update and ping each only raise a counter, so nearly all the time is
// the engine's way to the call. describe registers ping by name, which sendMessage and findMethod
// below depend on.
struct Ticker : engine::Component {
  int ticks = 0;
  void update() override { ++ticks; }
  void ping() { ++ticks; }
  static void describe(engine::ClassBuilder<Ticker>& c) { c.method("ping", &Ticker::ping); }
};

// A component with a method of another name, used as one that a "ping" message has to pass over.
struct Other : engine::Component {
  int n = 0;
  void other() { ++n; }
  static void describe(engine::ClassBuilder<Other>& c) { c.method("other", &Other::other); }
};

void quiet() { engine::log::setEcho(false); }

// Times only the Update step, not a whole frame. The second argument adds disabled tickers beside
// the n enabled ones; the rate below counts just the enabled, so any cost of skipping the disabled
// shows up as a higher figure per component.
void BM_Dispatch(benchmark::State& state) {
  quiet();
  const int n = static_cast<int>(state.range(0));
  const int disabled = static_cast<int>(state.range(1));
  engine::Engine eng;
  for (int i = 0; i < n; ++i) eng.createObject("o").addComponent<Ticker>();
  for (int i = 0; i < disabled; ++i) eng.createObject("d").addComponent<Ticker>().setEnabled(false);
  eng.step();  // first-active steps
  const long before = bench::allocations();
  for (auto _ : state) eng.lifecycle.run(engine::Step::Update);
  const long allocs = bench::allocations() - before;  // read before the counters allocate
  // The inverted rate is seconds per enabled component: 100 iterations over 10000 components in 2
  // ms give 2e-9, which the console prints as 2n.
  state.counters["ns_per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs"] = static_cast<double>(allocs);
}
BENCHMARK(BM_Dispatch)->Args({10000, 0})->Args({10000, 10000});

// The yardstick: a hand-written loop of virtual calls over the same component objects.
void BM_PlainVirtualLoop(benchmark::State& state) {
  quiet();
  const int n = static_cast<int>(state.range(0));
  engine::Engine eng;
  std::vector<engine::Component*> list;
  list.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) list.push_back(&eng.createObject("o").addComponent<Ticker>());
  for (auto _ : state)
    for (engine::Component* c : list) {
      // Hides from the compiler what the pointer refers to, so that it cannot resolve the virtual
      // call in advance and make the yardstick too cheap.
      benchmark::DoNotOptimize(c);
      c->update();
    }
  state.counters["ns_per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000);

void BM_MessageToEightComponents(benchmark::State& state) {
  quiet();
  engine::Engine eng;
  auto& o = eng.createObject("target");
  // Seven components without a ping come before the one that has it, so the message meets the
  // match last.
  for (int i = 0; i < 7; ++i) o.addComponent<Other>();
  o.addComponent<Ticker>();
  // The name is interned once, outside the timed loop, so the loop pays only for delivery.
  const engine::NameId ping = engine::intern("ping");
  const long before = bench::allocations();
  for (auto _ : state) o.sendMessage(ping);
  state.counters["allocs"] = static_cast<double>(bench::allocations() - before);
}
BENCHMARK(BM_MessageToEightComponents);

void BM_DelayedCallWith10000Pending(benchmark::State& state) {
  quiet();
  engine::Engine eng;
  auto& t = eng.createObject("t").addComponent<Ticker>();
  const engine::MethodInfo* ping = t.classInfo().findMethod("ping");
  // Delays of 1000 to 10999 lie far ahead, and the loop never steps the engine, so these calls
  // stay queued while each iteration adds and runs one that is due at once.
  for (int i = 0; i < 10000; ++i) eng.scheduler.invoke(t, *ping, 1000.0f + static_cast<float>(i));
  const long before = bench::allocations();
  for (auto _ : state) {
    eng.scheduler.invoke(t, *ping, 0);
    eng.scheduler.runDue();
  }
  state.counters["allocs"] = static_cast<double>(bench::allocations() - before);
  // Should still read 10000; a higher figure would mean that calls with no delay were left in the
  // queue.
  state.counters["pending"] = static_cast<double>(eng.scheduler.pendingCount());
}
BENCHMARK(BM_DelayedCallWith10000Pending);

void BM_SplashSteadyFrame(benchmark::State& state) {
  quiet();
  engine::EngineConfig cfg;
  cfg.assetsDir = OUTPOST_ASSETS_DIR;
  engine::Engine eng(cfg);
  std::string error;
  // The build list must be loaded first, since switchTo finds the scene by its name there; the
  // short circuit skips the switch if loading fails.
  if (!eng.scenes().loadBuildList(cfg.assetsDir, error) || !eng.scenes().switchTo("1_Splash")) {
    state.SkipWithError("cannot load 1_Splash");
    return;
  }
  // Ten frames of warm-up keep the allocations of starting the scene out of the count.
  for (int i = 0; i < 10; ++i) eng.step();
  long frames = 0;
  const long before = bench::allocations();
  for (auto _ : state) {
    eng.step();
    ++frames;
    // Stay inside the splash's steady wait before its load starts.
    if (eng.time.time > 2.5) {
      state.PauseTiming();
      // Turning the clock back from 2.5 to 0.2 lets the loop run for as many iterations as the
      // library asks without leaving the wait. Timing is paused so that the change is not charged
      // to a frame.
      eng.time.time = 0.2;
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_frame"] = static_cast<double>(bench::allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_SplashSteadyFrame);

// A read of a store on disk: it first asks SQLite whether another process wrote the store
// (the screens poll a key every frame, so this is paid several times a frame).
void BM_SettingsReadOnDisk(benchmark::State& state) {
  quiet();
  // The process id in the name gives two benchmarks running at once a store each.
  const std::string path = "/tmp/outpost-bench-settings-" + std::to_string(::getpid()) + ".db";
  {
    auto s = engine::Settings::open(path);
    s->setInt("TOTAL_CASH", 5);
    // Summing the reads and handing the sum to DoNotOptimize keeps the compiler from dropping
    // them.
    long sum = 0;
    for (auto _ : state) benchmark::DoNotOptimize(sum += s->getInt("TOTAL_CASH"));
  }
  // The store's handle went out of scope with the block above, so the removal comes after its last
  // use. The suffixes cover SQLite's write-ahead log and shared-memory files; one that does not
  // exist just makes remove fail, which is ignored.
  for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
}
BENCHMARK(BM_SettingsReadOnDisk);

}  // namespace

BENCHMARK_MAIN();
