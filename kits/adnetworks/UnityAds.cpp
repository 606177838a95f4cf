/*
 * Keeps one video ready ahead of time. initialize() starts the first fetch, show() uses up the
 * ready video, and the next fetch starts when that video closes or fails to play. The result
 * callback runs from a later pump, never inside show(). The flags live in the running engine's
 * back end, so a new engine starts uninitialized.
 */
#include "kits/adnetworks/UnityAds.h"

#include "kits/adnetworks/Simulation.h"

namespace adnetworks {
namespace {

struct State {
  bool initialized = false;
  bool testMode = false;
  bool ready = false;
  bool fetching = false;
};

State& state() { return Simulation::get().sdk<State>(Network::UnityAds); }

void fetchNext() {
  Simulation& sim = Simulation::get();
  State& s = state();
  // At most one fetch runs and one video is held. Fails and Silent look alike here: nothing is
  // queued and ready stays false.
  if (s.fetching || s.ready || sim.backend(Network::UnityAds).fill != Fill::Fills) return;
  s.fetching = true;
  sim.post(Network::UnityAds, sim.fetchFrames(Network::UnityAds), [] {
    state().fetching = false;
    state().ready = true;
  });
}

}  // namespace

std::string_view showResultName(ShowResult result) {
  switch (result) {
    case ShowResult::Failed: return "Failed";
    case ShowResult::Skipped: return "Skipped";
    case ShowResult::Finished: return "Finished";
  }
  return "Unknown";
}

bool UnityAds::isSupported() { return Simulation::get().backend(Network::UnityAds).platformSupported; }

void UnityAds::initialize(const std::string& /*gameId*/, bool testMode) {
  Simulation& sim = Simulation::get();
  sim.record(std::string("unityads.initialize(testMode=") + (testMode ? "true" : "false") + ")");
  State& s = state();
  // The first accepted call fixes testMode; on an unsupported platform nothing is set, so a later
  // call can still initialize.
  if (s.initialized || !isSupported()) return;
  s.initialized = true;
  s.testMode = testMode;
  fetchNext();
}

bool UnityAds::isInitialized() { return state().initialized; }
bool UnityAds::testMode() { return state().testMode; }
bool UnityAds::isReady() { return state().ready; }

void UnityAds::show() { show(ShowOptions{}); }

void UnityAds::show(const ShowOptions& options) {
  Simulation& sim = Simulation::get();
  sim.record(options.resultCallback ? "unityads.show(options)" : "unityads.show");
  State& s = state();
  auto callback = options.resultCallback;
  const Backend& b = sim.backend(Network::UnityAds);
  if (!s.ready || b.video == VideoOutcome::Failed) {
    if (s.ready) {  // the ready video failed to play: it is used up
      s.ready = false;
      fetchNext();
    }
    if (callback) sim.post(Network::UnityAds, 1, [callback] { callback(ShowResult::Failed); });
    return;
  }
  s.ready = false;
  sim.openAd(Network::UnityAds, AdKind::Video, "", [callback] {
    const Backend& now = Simulation::get().backend(Network::UnityAds);
    const ShowResult result = now.video == VideoOutcome::Skipped ? ShowResult::Skipped : ShowResult::Finished;
    fetchNext();  // before the game's callback, which may throw
    if (callback) {
      // The fetch just queued needs at least one pump, so calling show() from here finds nothing
      // ready and reports Failed.
      callback(result);
      if (result == ShowResult::Finished && now.repeatCompletion) callback(result);
    }
  });
}

}  // namespace adnetworks
