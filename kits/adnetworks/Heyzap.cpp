/*
 * Plays the Heyzap SDK on top of Simulation. Interstitials and incentivized videos share fetch(),
 * show() and closed(), each working on its own Kind, whose listener receives results as strings.
 * Unless the start flags turn it off, start() fetches both kinds and closed() fetches the next ad,
 * so a game can show ads without fetching by hand. The banner is separate: it has a pending load
 * event and a screen id, and dropBanner() clears both.
 */
#include "kits/adnetworks/Heyzap.h"

#include "kits/adnetworks/Simulation.h"

namespace adnetworks {
namespace {

constexpr std::string_view kTag = "default";  // fetches carry no tag of their own

// One ad format's state: whether an ad is ready, and who hears about it.
struct Kind {
  explicit Kind(bool isIncentivized) : incentivized(isIncentivized) {}
  bool incentivized = false;
  bool available = false;
  HeyzapDisplayListener listener;
};

struct State {
  bool started = false;
  int flags = 0;
  Kind interstitial{false};
  Kind incentivized{true};
  bool bannerShown = false;
  std::string bannerPosition;
  // Zero in this id or the next means there is nothing to remove or cancel.
  int bannerScreen = 0;
  int bannerEvent = 0;
};

State& state() { return Simulation::get().sdk<State>(Network::Heyzap); }

// Delivered to whichever listener is registered when the callback arrives.
void tell(Kind& kind, std::string_view what, int afterFrames) {
  // A pointer, so the callback reads the listener of that moment and not a copy. The text in what
  // is only viewed, so it must outlive the delay; callers pass string literals.
  Kind* k = &kind;
  Simulation::get().post(Network::Heyzap, afterFrames, [k, what] {
    if (k->listener) k->listener(what, kTag);
  });
}

// Automatic fetching is on by default: it takes a set flag bit to disable it.
bool autoFetching() { return state().started && (state().flags & Heyzap::kFlagDisableAutomaticFetching) == 0; }

void fetch(Kind& kind, const char* name) {
  Simulation& sim = Simulation::get();
  sim.record(std::string("heyzap.") + name + ".fetch");
  // Before start() a fetch still answers, with fetch_failed one frame later.
  if (!state().started) return tell(kind, "fetch_failed", 1);
  const Fill fill = sim.backend(Network::Heyzap).fill;
  // Here the listener hears nothing at all.
  if (fill == Fill::Silent) return;
  const int frames = sim.fetchFrames(Network::Heyzap);
  if (fill == Fill::Fails) return tell(kind, "fetch_failed", frames);
  Kind* k = &kind;
  sim.post(Network::Heyzap, frames, [k] {
    // Set before the listener is told, so it can show the ad from within the call.
    k->available = true;
    if (k->listener) k->listener("available", kTag);
  });
}

// Runs when an ad closes. An incentivized video reports its result and then hide; an interstitial
// reports hide alone.
void closed(Kind& kind, const char* name) {
  Simulation& sim = Simulation::get();
  if (autoFetching()) fetch(kind, name);  // before the game's listener, which may throw
  if (kind.incentivized) {
    const Backend& b = sim.backend(Network::Heyzap);
    const bool complete = b.video == VideoOutcome::Finished;
    const std::string_view result = complete ? "incentivized_result_complete" : "incentivized_result_incomplete";
    if (kind.listener) kind.listener(result, kTag);
    // With repeatCompletion set, a finished video sends complete, complete, hide, so a listener
    // that grants a reward sees two completions for one video.
    if (complete && b.repeatCompletion && kind.listener) kind.listener(result, kTag);
  }
  if (kind.listener) kind.listener("hide", kTag);
}

void show(Kind& kind, const char* name) {
  Simulation& sim = Simulation::get();
  sim.record(std::string("heyzap.") + name + ".show");
  if (!kind.available) return tell(kind, "failed", 1);
  // Used up even if the video then fails, so the next show needs another fetch.
  kind.available = false;
  // A failed video never opens, so closed() does not run: no result, no hide and no automatic
  // fetch.
  if (kind.incentivized && sim.backend(Network::Heyzap).video == VideoOutcome::Failed) return tell(kind, "failed", 1);
  tell(kind, "show", 1);
  Kind* k = &kind;
  // The name travels along so that the automatic fetch in closed() is recorded under the same
  // format.
  sim.openAd(
      Network::Heyzap, kind.incentivized ? AdKind::Video : AdKind::Interstitial, "", [k, name] { closed(*k, name); },
      [k] {
        if (k->listener) k->listener("click", kTag);
      });
}

void dropBanner() {
  Simulation& sim = Simulation::get();
  State& s = state();
  // Cancelling a load still under way keeps it from opening a banner after hide() or a newer
  // show().
  if (s.bannerEvent) sim.cancel(s.bannerEvent);
  if (s.bannerScreen) sim.removeAd(s.bannerScreen);
  s.bannerEvent = 0;
  s.bannerScreen = 0;
  s.bannerShown = false;
}

}  // namespace

void Heyzap::start(const std::string& /*publisherId*/, int flags) {
  Simulation::get().record("heyzap.start(" + std::to_string(flags) + ")");
  State& s = state();
  // Both fields must be set before autoFetching() is asked, since it reads them.
  s.started = true;
  s.flags = flags;
  if (autoFetching()) {
    fetch(s.interstitial, "interstitial");
    fetch(s.incentivized, "incentivized");
  }
}

bool Heyzap::isStarted() { return state().started; }
int Heyzap::startFlags() { return state().flags; }

void Heyzap::showMediationTestSuite() {
  Simulation& sim = Simulation::get();
  sim.record("heyzap.showMediationTestSuite");
  if (!state().started) return;
  sim.openAd(Network::Heyzap, AdKind::TestSuite, "", {});
}

void HeyzapInterstitial::fetch() { adnetworks::fetch(state().interstitial, "interstitial"); }
void HeyzapInterstitial::show() { adnetworks::show(state().interstitial, "interstitial"); }
bool HeyzapInterstitial::isAvailable() { return state().interstitial.available; }
void HeyzapInterstitial::setDisplayListener(HeyzapDisplayListener listener) {
  Simulation::get().record("heyzap.interstitial.setDisplayListener");
  state().interstitial.listener = std::move(listener);
}

void HeyzapIncentivized::fetch() { adnetworks::fetch(state().incentivized, "incentivized"); }
bool HeyzapIncentivized::isAvailable() { return state().incentivized.available; }
void HeyzapIncentivized::show() { adnetworks::show(state().incentivized, "incentivized"); }
void HeyzapIncentivized::setDisplayListener(HeyzapDisplayListener listener) {
  Simulation::get().record("heyzap.incentivized.setDisplayListener");
  state().incentivized.listener = std::move(listener);
}

void HeyzapBanner::show(std::string_view position) {
  Simulation& sim = Simulation::get();
  sim.record("heyzap.banner.show(" + std::string(position) + ")");
  State& s = state();
  if (!s.started) return;
  // Clears the previous banner or its pending load, so repeated shows leave at most one.
  dropBanner();
  s.bannerShown = true;
  s.bannerPosition = std::string(position);
  // Without a fill the banner still counts as shown, though nothing appears on screen.
  if (sim.backend(Network::Heyzap).fill != Fill::Fills) return;
  s.bannerEvent = sim.post(Network::Heyzap, sim.fetchFrames(Network::Heyzap), [] {
    State& st = state();
    // This event has now fired, so dropBanner() must not try to cancel it.
    st.bannerEvent = 0;
    st.bannerScreen = Simulation::get().openBanner(Network::Heyzap, st.bannerPosition);
  });
}

void HeyzapBanner::hide() {
  Simulation::get().record("heyzap.banner.hide");
  dropBanner();
}

bool HeyzapBanner::isShown() { return state().bannerShown; }

}  // namespace adnetworks
