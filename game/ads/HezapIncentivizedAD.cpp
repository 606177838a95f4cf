/*
 * Pays stored cash or boosts for completed Heyzap videos, at most once per video reported as
 * shown. start() registers the display listener, and a control's call shows a video and records
 * its tag. Heyzap's reports do the rest: "show" raises a count, and a completion lowers it and
 * pays by the tag held at that moment.
 */
#include "game/ads/HezapIncentivizedAD.h"

#include "engine/core/Log.h"
#include "game/core/StoredCash.h"
#include "kits/adnetworks/Heyzap.h"
#include "game/core/StoredKeys.h"

namespace game {
namespace {

using adnetworks::HeyzapIncentivized;

// The component whose listener Heyzap holds (Heyzap keeps one listener at a time).
HezapIncentivizedAD* listening = nullptr;

}  // namespace

void HezapIncentivizedAD::describe(engine::ClassBuilder<HezapIncentivizedAD>& c) {
  c.method("ShowMediationIncentivisedVideoAd", &HezapIncentivizedAD::ShowMediationIncentivisedVideoAd);
}

void HezapIncentivizedAD::start() {
  HeyzapIncentivized::fetch();
  listening = this;
  HeyzapIncentivized::setDisplayListener(
      [this](std::string_view state, std::string_view tag) { onIncentivizedDisplay(state, tag); });
}

// Heyzap must not call a component that is gone.
void HezapIncentivizedAD::onDestroy() {
  // A component started later takes over both the listener and this pointer, so one destroyed
  // after that must leave the newer registration alone.
  if (listening != this) return;
  listening = nullptr;
  HeyzapIncentivized::setDisplayListener(nullptr);
}

void HezapIncentivizedAD::ShowMediationIncentivisedVideoAd(const std::string& id) {
  if (!HeyzapIncentivized::isAvailable()) return;
  HeyzapIncentivized::show();
  temp = id;
}

void HezapIncentivizedAD::onIncentivizedDisplay(std::string_view state, std::string_view) {
  if (state == "show") {
    ++unpaidVideos_;
    return;
  }
  if (state == "incentivized_result_incomplete" && unpaidVideos_ > 0) --unpaidVideos_;  // that video is over
  if (state != "incentivized_result_complete") return;
  // The reports show, complete, complete move the count 0, 1, 0: the first completion pays, the
  // second finds 0 and stops here.
  if (unpaidVideos_ == 0) {
    engine::log::warning("Incentivized video completion reported again for the same video; ignored.");
    return;
  }
  --unpaidVideos_;
  // Another tag, or none yet, uses up the video without paying.
  if (temp == "gm")
    addStoredCash(100, keys::HeyzapCash);
  else if (temp == "bstr")
    addStoredCash(2, keys::HeyzapBoosts);
}

}  // namespace game

using game::HezapIncentivizedAD;
OUTPOST_COMPONENT(HezapIncentivizedAD)
