/*
 * Plays the Chartboost SDK on top of Simulation, with a list of location names that have an
 * interstitial ready. cacheInterstitial() adds a name when the fetch fills, and showInterstitial()
 * takes it out and opens the ad. init() has to come first. Failures of both calls arrive through
 * the same didFail event, posted for later delivery.
 */
#include "kits/adnetworks/Chartboost.h"

#include <algorithm>
#include <vector>

#include "kits/adnetworks/Simulation.h"

namespace adnetworks {
namespace {

struct State {
  bool initialized = false;
  std::vector<std::string> cached;  // locations with an interstitial ready
  Event<const CBLocation&> didCache;
  Event<const CBLocation&, CBImpressionError> didFail;
};

State& state() { return Simulation::get().sdk<State>(Network::Chartboost); }

// The location is captured by value because the caller's object may be gone when the event is
// delivered.
void fail(const CBLocation& location, CBImpressionError error, int afterFrames) {
  Simulation::get().post(Network::Chartboost, afterFrames,
                         [location, error] { state().didFail.raise(location, error); });
}

}  // namespace

void Chartboost::init() {
  Simulation::get().record("chartboost.init");
  state().initialized = true;
}

bool Chartboost::isInitialized() { return state().initialized; }

void Chartboost::cacheInterstitial(const CBLocation& location) {
  Simulation& sim = Simulation::get();
  sim.record("chartboost.cacheInterstitial(" + location.name + ")");
  if (!state().initialized) return fail(location, CBImpressionError::NotInitialized, 1);
  const Fill fill = sim.backend(Network::Chartboost).fill;
  // A silent network raises neither event, so a caller can't count on an answer.
  if (fill == Fill::Silent) return;
  if (fill == Fill::Fails) return fail(location, CBImpressionError::NoAdFound, sim.fetchFrames(Network::Chartboost));
  sim.post(Network::Chartboost, sim.fetchFrames(Network::Chartboost), [location] {
    State& s = state();
    // A location is listed once: caching "Default" twice raises didCache twice but allows only one
    // show.
    if (std::find(s.cached.begin(), s.cached.end(), location.name) == s.cached.end()) s.cached.push_back(location.name);
    s.didCache.raise(location);
  });
}

void Chartboost::showInterstitial(const CBLocation& location) {
  Simulation& sim = Simulation::get();
  sim.record("chartboost.showInterstitial(" + location.name + ")");
  State& s = state();
  if (!s.initialized) return fail(location, CBImpressionError::NotInitialized, 1);
  const auto it = std::find(s.cached.begin(), s.cached.end(), location.name);
  // Caching one location does not help another; the name must match exactly.
  if (it == s.cached.end()) return fail(location, CBImpressionError::NoAdFound, 1);
  // Removed before the ad opens, so each show needs a fresh cache.
  s.cached.erase(it);
  sim.openAd(Network::Chartboost, AdKind::Interstitial, location.name, {});
}

Event<const CBLocation&>& Chartboost::didCacheInterstitial() { return state().didCache; }
Event<const CBLocation&, CBImpressionError>& Chartboost::didFailToLoadInterstitial() { return state().didFail; }

}  // namespace adnetworks
