/*
 * Starts the connector on demand, then tracks a single loaded ad. Both loadAd() and showAd()
 * journal the call and pass through ensureStarted(), which may throw before an ad is queued or
 * shown. A load answers its listener from a later pump, and a show uses up the loaded ad. The
 * started and loaded flags belong to the running engine, while the listener list belongs to the
 * process.
 */
#include "kits/adnetworks/StartApp.h"

#include <algorithm>
#include <vector>

#include "kits/adnetworks/Simulation.h"

namespace adnetworks {
namespace {

struct State {
  std::function<StartAppIdentity()> identity;
  bool started = false;
  bool loaded = false;
};

State& state() { return Simulation::get().sdk<State>(Network::StartApp); }

// Listeners alive now; a queued answer for one that died is dropped. Kept for the process, not
// in State: it follows the listeners' own lives, which need not fall inside one engine's.
std::vector<StartAppAdEventListener*>& liveListeners() {
  static std::vector<StartAppAdEventListener*> live;
  return live;
}

bool alive(StartAppAdEventListener* l) {
  const auto& live = liveListeners();
  return std::find(live.begin(), live.end(), l) != live.end();
}

// A throw leaves started false, so the next load or show reads the source again. Without a source
// the identity is empty and this throws; five characters throw, six start.
void ensureStarted() {
  State& s = state();
  if (s.started) return;
  const StartAppIdentity id = s.identity ? s.identity() : StartAppIdentity{};
  // The message names the field, never its value.
  if (!id.applicationId || id.applicationId->size() < StartApp::kMinApplicationIdLength)
    throw ArgumentError("StartApp: StartAppID is missing or shorter than 6 characters");
  s.started = true;
  Simulation::get().record("startapp.init");
}

}  // namespace

StartAppAdEventListener::StartAppAdEventListener() { liveListeners().push_back(this); }

StartAppAdEventListener::~StartAppAdEventListener() { std::erase(liveListeners(), this); }

void StartApp::setIdentitySource(std::function<StartAppIdentity()> source) { state().identity = std::move(source); }

void StartApp::loadAd(StartAppAdEventListener& listener) {
  Simulation& sim = Simulation::get();
  sim.record("startapp.loadAd");
  ensureStarted();
  const Fill fill = sim.backend(Network::StartApp).fill;
  if (fill == Fill::Silent) return;
  StartAppAdEventListener* l = &listener;
  const bool fills = fill == Fill::Fills;
  sim.post(Network::StartApp, sim.fetchFrames(Network::StartApp), [l, fills] {
    // The ad counts as loaded even when its listener has died; only the answer is dropped.
    if (fills) state().loaded = true;
    if (!alive(l)) return;
    if (fills)
      l->onReceiveAd();
    else
      l->onFailedToReceiveAd();
  });
}

bool StartApp::showAd() {
  Simulation& sim = Simulation::get();
  sim.record("startapp.showAd");
  ensureStarted();
  State& s = state();
  if (!s.loaded) return false;
  s.loaded = false;
  // No closed callback: nothing is reported or fetched when the ad goes.
  sim.openAd(Network::StartApp, AdKind::Interstitial, "", {});
  return true;
}

bool StartApp::isStarted() { return state().started; }
bool StartApp::isLoaded() { return state().loaded; }

}  // namespace adnetworks
