/*
 * Picks at most one hint per frame from the mission's state and writes its words to a label.
 * update chooses the hint, sets its stored flag when it first appears, fills in the control names
 * and passes the text to write. Since the flag is already on from the first frame, wanted refuses
 * a hint that is still showing, and shown_ and until_ are what keep it up.
 */
#include "game/player/FirstTimeHints.h"

#include "engine/scene/Engine.h"
#include "game/mission/MissionManager.h"
#include "game/player/ControlNames.h"
#include "kits/fps/WeaponManager.h"

namespace game {

const Hint FirstTimeHints::kMove{keys::HintMove, "Move with the stick at the lower left", "Move with {forward} {left} {back} {right}",
                                 "Move with the left stick"};
const Hint FirstTimeHints::kLook{keys::HintLook, "Drag on the right of the screen to look",
                                 "Click the view, then look with the mouse", "Look with the right stick"};
const Hint FirstTimeHints::kFire{keys::HintFire, "Hold the FIRE button to shoot", "Hold the left mouse button to shoot",
                                 "Hold the right trigger to shoot"};
const Hint FirstTimeHints::kSwitch{keys::HintSwitch, "Tap the weapon picture to take your next weapon",
                                   "{next} or the mouse wheel takes your next weapon", "{next} takes your next weapon"};
const Hint FirstTimeHints::kRevive{keys::HintRevive, "You are down: watch a video to get back up, or give up",
                                   "You are down: click WATCH VIDEO to get back up, or give up",
                                   "You are down: watch a video to get back up, or give up"};

void FirstTimeHints::describe(engine::ClassBuilder<FirstTimeHints>& c) {
  c.field("mission", &FirstTimeHints::mission)
      .field("label", &FirstTimeHints::label)
      .field("reviveLabel", &FirstTimeHints::reviveLabel)
      .field("weapons", &FirstTimeHints::weapons)
      .field("showSeconds", &FirstTimeHints::showSeconds);
}

// The switching hint is recognised by its address, so callers must pass the static hints
// themselves, not copies.
bool FirstTimeHints::wanted(const Hint& h) const {
  if (h.key.isOn()) return false;
  if (&h == &kSwitch) {
    // Only once there is something to switch to (the first mission starts with the knife in hand).
    const kits::fps::WeaponManager* w = weapons.get();
    return w && w->nextHeldSlot(1) != w->currentWeapon;
  }
  return true;
}

void FirstTimeHints::update() {
  engine::Text* text = label.get();
  const MissionManager* m = mission.get();
  if (!text || !m) return;
  using State = MissionManager::MissionState;
  const State state = m->CurrentMissionState;
  const double now = engine().time.time;
  const Hint* want = nullptr;
  if (state == State::Reviving) {
    // The first frame sets the flag, so without the shown_ test the hint would vanish in the
    // second.
    want = shown_ == &kRevive || wanted(kRevive) ? &kRevive : nullptr;
    if (want) until_ = now + showSeconds;  // stays while the screen does
  } else if (state == State::Playing) {
    // With showSeconds 5, a hint chosen at 10 s holds until 15 s; its flag is on by then, so the
    // loop moves on to the next. A revive hint is dropped once play resumes.
    if (shown_ && shown_ != &kRevive && now < until_) want = shown_;
    else
      for (const Hint* h : {&kMove, &kLook, &kFire, &kSwitch})
        if (wanted(*h)) {
          want = h;
          until_ = now + showSeconds;
          break;
        }
  }
  if (want && want != shown_) want->key.write(1);  // once per player, even if cut short
  shown_ = want;
  if (want) writeControlNames(words_, engine(), want->text(engine().input().style()));
  else words_.clear();
  engine::Text* revive = reviveLabel.get();
  if (revive && revive != text) {
    // The revive screen's hint is written on that screen, between its message and its buttons.
    write(revive, want == &kRevive ? std::string_view(words_) : std::string_view());
    // Emptied so that the last write clears the HUD's label instead of repeating the hint there.
    if (want == &kRevive) words_.clear();
  }
  write(text, words_);
}

// Assigns only on a difference, so a steady hint leaves the label untouched.
void FirstTimeHints::write(engine::Text* text, std::string_view words) {
  if (text && text->text != words) text->text = words;
}

void FirstTimeHints::onDisable() {
  write(label.get(), "");
  write(reviveLabel.get(), "");
  // A hint cut off here does not resume later, because its flag is already on.
  shown_ = nullptr;
}

}  // namespace game

OUTPOST_COMPONENT(game::FirstTimeHints)
