/*
 * Plays the AdBuddiz SDK on top of Simulation: each request is recorded, and its events are posted
 * for later delivery. A key has to be set before cacheAds() can fetch, and the fetch has to fill
 * before showAd() can open anything. The state is shared by all the static methods and held by the
 * Simulation.
 */
#include "kits/adnetworks/AdBuddiz.h"

#include "kits/adnetworks/Simulation.h"

namespace adnetworks {
namespace {

struct State {
  bool hasKey = false;  // the key itself is not kept: nothing here needs it
  bool ready = false;
  Event<> cachedEvent;
  Event<const std::string&> failedEvent;
  Event<> shownEvent;
  Event<> clickEvent;
  Event<> hiddenEvent;
};

State& state() { return Simulation::get().sdk<State>(Network::AdBuddiz); }

// Posted one frame ahead, so a failure handler never runs inside the showAd() call that caused it.
void failToShow(std::string error) {
  Simulation::get().post(Network::AdBuddiz, 1, [error = std::move(error)] { state().failedEvent.raise(error); });
}

}  // namespace

void AdBuddiz::setAndroidPublisherKey(const std::string& key) {
  Simulation::get().record("adbuddiz.setAndroidPublisherKey");
  state().hasKey = !key.empty();
}

void AdBuddiz::cacheAds() {
  Simulation& sim = Simulation::get();
  sim.record("adbuddiz.cacheAds");
  // Without a key or a fill nothing is posted, so the caller gets no event.
  if (!state().hasKey || sim.backend(Network::AdBuddiz).fill != Fill::Fills) return;
  sim.post(Network::AdBuddiz, sim.fetchFrames(Network::AdBuddiz), [] {
    state().ready = true;
    state().cachedEvent.raise();
  });
}

bool AdBuddiz::isReadyToShowAd() { return state().ready; }

void AdBuddiz::showAd() {
  Simulation& sim = Simulation::get();
  sim.record("adbuddiz.showAd");
  State& s = state();
  if (!s.hasKey) return failToShow("MISSING_PUBLISHER_KEY");
  if (!s.ready) return failToShow("NO_MORE_AVAILABLE_ADS");
  // One cached ad serves one show: a second showAd() without a new fill reports
  // NO_MORE_AVAILABLE_ADS.
  s.ready = false;
  sim.post(Network::AdBuddiz, 1, [] { state().shownEvent.raise(); });
  sim.openAd(
      Network::AdBuddiz, AdKind::Interstitial, "", [] { state().hiddenEvent.raise(); },
      [] { state().clickEvent.raise(); });
}

Event<>& AdBuddiz::didCacheAd() { return state().cachedEvent; }
Event<const std::string&>& AdBuddiz::didFailToShowAd() { return state().failedEvent; }
Event<>& AdBuddiz::didShowAd() { return state().shownEvent; }
Event<>& AdBuddiz::didClick() { return state().clickEvent; }
Event<>& AdBuddiz::didHideAd() { return state().hiddenEvent; }

}  // namespace adnetworks
