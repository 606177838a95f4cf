/*
 * Plays a Leadbolt session on the simulated back end: a request is journalled, checked against the
 * session and the network's fill setting and, unless the network is silent, answered by events
 * from a later pump. A pre-cached module waits in the shared state until a load takes it; an
 * uncached one is fetched first, and both end in display(). Closing a module raises the closed
 * event and, for videos, then the completion event.
 */
#include "kits/adnetworks/Leadbolt.h"

#include <algorithm>
#include <vector>

#include "kits/adnetworks/Simulation.h"

namespace adnetworks {
namespace {

struct State {
  bool started = false;
  std::vector<std::string> cached;
  Event<const std::string&> cachedEvent;
  Event<const std::string&, const std::string&, bool> failedEvent;
  Event<const std::string&> closedEvent;
  Event<const std::string&> loadedEvent;
  Event<bool> mediaFinished;
};

State& state() { return Simulation::get().sdk<State>(Network::Leadbolt); }

// Finds and removes in one step, so one cached module pays for one display; a second load of the
// same location fetches again.
bool takeCached(const std::string& location) {
  auto& c = state().cached;
  const auto it = std::find(c.begin(), c.end(), location);
  if (it == c.end()) return false;
  c.erase(it);
  return true;
}

void failed(const std::string& placement, const std::string& error, bool cached, int afterFrames) {
  Simulation::get().post(Network::Leadbolt, afterFrames,
                         [placement, error, cached] { state().failedEvent.raise(placement, error, cached); });
}

// The module goes on screen; `inPump`: we may call back at once, else from the next pump.
void display(const std::string& placement, bool inPump) {
  Simulation& sim = Simulation::get();
  const bool video = placement == Leadbolt::kLocationVideo;
  if (video && sim.backend(Network::Leadbolt).video == VideoOutcome::Failed) {
    if (inPump)
      state().failedEvent.raise(placement, "media failed to play", false);
    else
      failed(placement, "media failed to play", false, 1);
    return;
  }
  // Queued before openAd() posts the close: events due in the same pump run by id, so with
  // closeAfterFrames 1 loaded still comes before closed. Shown at frame 20 with 60, loaded comes
  // in pump 21 and closed in pump 80.
  if (!inPump) sim.post(Network::Leadbolt, 1, [placement] { state().loadedEvent.raise(placement); });
  sim.openAd(Network::Leadbolt, video ? AdKind::Video : AdKind::Interstitial, placement, [placement, video] {
    State& s = state();
    s.closedEvent.raise(placement);
    if (!video) return;
    // The outcome is read when the module closes, so a back end changed while it is up decides the
    // result.
    const Backend& b = Simulation::get().backend(Network::Leadbolt);
    const bool completed = b.video == VideoOutcome::Finished;
    s.mediaFinished.raise(completed);
    // Only a finished video can repeat; a skipped one reports false once.
    if (completed && b.repeatCompletion) s.mediaFinished.raise(completed);
  });
  if (inPump) state().loadedEvent.raise(placement);
}

}  // namespace

void Leadbolt::startSession(const std::string& /*apiKey*/) {
  Simulation::get().record("leadbolt.startSession");
  state().started = true;
}

bool Leadbolt::isSessionStarted() { return state().started; }

void Leadbolt::loadModuleToCache(std::string_view location) {
  Simulation& sim = Simulation::get();
  const std::string placement(location);
  sim.record("leadbolt.loadModuleToCache(" + placement + ")");
  if (!state().started) return failed(placement, "no session", true, 1);
  const Fill fill = sim.backend(Network::Leadbolt).fill;
  if (fill == Fill::Silent) return;
  const int frames = sim.fetchFrames(Network::Leadbolt);
  if (fill == Fill::Fails) return failed(placement, "no fill", true, frames);
  sim.post(Network::Leadbolt, frames, [placement] {
    State& s = state();
    // Two fetches of one location may overlap: the list keeps one entry, yet each fetch raises its
    // cached event.
    if (std::find(s.cached.begin(), s.cached.end(), placement) == s.cached.end()) s.cached.push_back(placement);
    s.cachedEvent.raise(placement);
  });
}

void Leadbolt::loadModule(std::string_view location) {
  Simulation& sim = Simulation::get();
  const std::string placement(location);
  sim.record("leadbolt.loadModule(" + placement + ")");
  if (!state().started) return failed(placement, "no session", false, 1);
  // Checked before the fill setting, so a module cached earlier goes to display() even when the
  // network now fails or stays silent.
  if (takeCached(placement)) return display(placement, false);
  const Fill fill = sim.backend(Network::Leadbolt).fill;
  if (fill == Fill::Silent) return;
  const int frames = sim.fetchFrames(Network::Leadbolt);
  if (fill == Fill::Fails) return failed(placement, "no fill", false, frames);
  sim.post(Network::Leadbolt, frames, [placement] { display(placement, true); });
}

bool Leadbolt::isCached(std::string_view location) {
  const auto& c = state().cached;
  return std::find(c.begin(), c.end(), location) != c.end();
}

Event<const std::string&>& Leadbolt::onModuleCachedEvent() { return state().cachedEvent; }
Event<const std::string&, const std::string&, bool>& Leadbolt::onModuleFailedEvent() { return state().failedEvent; }
Event<const std::string&>& Leadbolt::onModuleClosedEvent() { return state().closedEvent; }
Event<const std::string&>& Leadbolt::onModuleLoadedEvent() { return state().loadedEvent; }
Event<bool>& Leadbolt::onMediaFinished() { return state().mediaFinished; }

}  // namespace adnetworks
