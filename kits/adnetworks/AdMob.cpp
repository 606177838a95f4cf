/*
 * Implements the interstitial and the banner as thin objects over a shared State. loadAd() posts a
 * callback holding that State weakly, so a load that fills after the object is gone changes
 * nothing. An interstitial's fill sets a flag that show() uses up, while a banner's fill, show(),
 * hide() and destructor all go through refresh(), which puts the banner on screen or takes it off.
 */
#include "kits/adnetworks/AdMob.h"

#include "kits/adnetworks/Simulation.h"

namespace adnetworks {

struct AdMobInterstitial::State {
  // Lets the load callback reach the object's event; cleared by the destructor.
  AdMobInterstitial* owner = nullptr;
  std::string adUnitId;
  bool loaded = false;
};

AdMobInterstitial::AdMobInterstitial(std::string adUnitId) : state_(std::make_shared<State>()) {
  state_->owner = this;
  state_->adUnitId = std::move(adUnitId);
  Simulation::get().record("admob.interstitial.create");
}

AdMobInterstitial::~AdMobInterstitial() { state_->owner = nullptr; }

bool AdMobInterstitial::isLoaded() const { return state_->loaded; }

const std::string& AdMobInterstitial::adUnitId() const { return state_->adUnitId; }

void AdMobInterstitial::show() {
  Simulation& sim = Simulation::get();
  sim.record("admob.interstitial.show");
  if (!state_->loaded) return;
  // Cleared before the ad opens, so another show() does nothing until a new load fills.
  state_->loaded = false;
  sim.openAd(Network::AdMob, AdKind::Interstitial, "", {});
}

void AdMobInterstitial::loadAd(const AdRequest&) {
  Simulation& sim = Simulation::get();
  sim.record("admob.interstitial.load");
  if (sim.backend(Network::AdMob).fill != Fill::Fills) return;
  std::weak_ptr<State> weak = state_;
  sim.post(Network::AdMob, sim.fetchFrames(Network::AdMob), [weak] {
    const auto s = weak.lock();
    if (!s || !s->owner) return;
    // Set before the event is raised, so a handler can call show() at once.
    s->loaded = true;
    AdMobInterstitial& self = *s->owner;
    self.onAdLoaded.raise(self, AdEventArgs{});
  });
}

struct AdMobBanner::State {
  std::string adUnitId;
  AdSize size = AdSize::Banner;
  AdPosition position = AdPosition::Bottom;
  bool loaded = false;
  bool visible = false;
  int screenId = 0;  // on screen while loaded and visible

  // Brings the screen in line with the two flags, and does nothing if it already agrees. A fill
  // while hidden opens nothing; the later show() then opens the banner without another load. Call
  // it after changing either flag.
  void refresh() {
    const bool up = loaded && visible;
    if (up && screenId == 0)
      screenId = Simulation::get().openBanner(Network::AdMob, position == AdPosition::Top ? "top" : "bottom");
    if (!up && screenId != 0) {
      Simulation::get().removeAd(screenId);
      // Back to 0, which stands for no banner on screen, so the next refresh() can open one.
      screenId = 0;
    }
  }
};

AdMobBanner::AdMobBanner(std::string adUnitId, AdSize size, AdPosition position) : state_(std::make_shared<State>()) {
  state_->adUnitId = std::move(adUnitId);
  state_->size = size;
  state_->position = position;
  // A new banner view is on screen until hidden, as AdMob's is.
  state_->visible = true;
  Simulation::get().record(position == AdPosition::Top ? "admob.banner.create(top)" : "admob.banner.create(bottom)");
}

AdMobBanner::~AdMobBanner() {
  // Clearing the flag first makes refresh() remove a banner that is still on screen.
  state_->visible = false;
  state_->refresh();
}

void AdMobBanner::loadAd(const AdRequest&) {
  Simulation& sim = Simulation::get();
  sim.record("admob.banner.load");
  if (sim.backend(Network::AdMob).fill != Fill::Fills) return;
  std::weak_ptr<State> weak = state_;
  sim.post(Network::AdMob, sim.fetchFrames(Network::AdMob), [weak] {
    // The lock fails if the banner was destroyed while its load was queued.
    if (const auto s = weak.lock()) {
      s->loaded = true;
      s->refresh();
    }
  });
}

void AdMobBanner::show() {
  Simulation::get().record("admob.banner.show");
  // Before a fill this only notes the wish; the load callback then opens the banner.
  state_->visible = true;
  state_->refresh();
}

void AdMobBanner::hide() {
  Simulation::get().record("admob.banner.hide");
  state_->visible = false;
  state_->refresh();
}

bool AdMobBanner::isLoaded() const { return state_->loaded; }
bool AdMobBanner::isVisible() const { return state_->visible; }
AdPosition AdMobBanner::position() const { return state_->position; }
AdSize AdMobBanner::size() const { return state_->size; }
const std::string& AdMobBanner::adUnitId() const { return state_->adUnitId; }

}  // namespace adnetworks
