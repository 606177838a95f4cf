/*
 * Owns the villains' health and their single passage from alive to dead. onHit() gathers weapon
 * hits into counted hits, takes the damage and hands over to onDeath() at zero, while update()
 * shows the health and runs the derived fight. Derived classes plug in through begin(), fight(),
 * onCountedHit() and playDeath().
 */
#include "game/enemies/VillainBase.h"

#include "kits/fps/CombatFeedback.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Ui.h"
#include "game/mission/MissionManager.h"
#include "game/core/StoredKeys.h"

namespace game {

void VillainBase::describe(engine::ClassBuilder<VillainBase>& c) {
  c.field("myHealthBarImage", &VillainBase::myHealthBarImage)
      .field("bloodPlane", &VillainBase::bloodPlane)
      .field("HitSoundClip", &VillainBase::HitSoundClip)
      .field("deathSoundClip", &VillainBase::deathSoundClip);
  c.method("onHit", &VillainBase::onHit);
}

void VillainBase::start() {
  if (!managerScript) reportMissing("managerScript");
  if (!myHealthBarImage) reportMissing("myHealthBarImage");
  if (!bloodPlane) reportMissing("bloodPlane");
  begin();
}

void VillainBase::reportMissing(const char* field) const {
  engine::log::warning(std::string(className()) + " on '" + object().name + "': " + field + " is not set");
}

void VillainBase::update() {
  if (auto* bar = myHealthBarImage.get()) bar->fillAmount = healtPoints / kFullHealth;
  if (isAlive) fight();
}

void VillainBase::onHit() {
  if (!isAlive) return;
  // With 3 hits per counted hit, the first two only raise the counter; the third resets it and
  // takes the damage.
  if (++hitCounter >= rules_.hitsPerCountedHit) {
    hitCounter = 0;
    healtPoints -= rules_.damage;
    playSound(HitSoundClip);
    // Runs before the death check, so a killing hit may still queue an attack here; onDeath()
    // cancels it.
    onCountedHit();
  }
  using Mark = kits::fps::CombatFeedback::Mark;
  if (healtPoints <= 0) {
    // Damage can pass zero, as when 1 point is left and 3 are taken; the clamp keeps the bar and
    // health() from going negative.
    healtPoints = 0;
    kits::fps::CombatFeedback::of(engine()).hit(Mark::Kill);
    onDeath();
  } else {
    kits::fps::CombatFeedback::of(engine()).hit(Mark::Hit);
  }
}

void VillainBase::onDeath() {
  engine::log::info(std::string(rules_.deathLine));
  if (auto* blood = bloodPlane.get()) blood->setActive(true);
  playSound(deathSoundClip);
  // Pending calls go before the Die pose is shown, or a queued aim or attack could replace it
  // later.
  cancelInvoke();
  playDeath();
  // From here onHit() returns at once and fight() stops, so death is handled a single time.
  isAlive = false;
  if (auto* mission = managerScript.get()) mission->onMissionComplete();
}

void VillainBase::playSound(const std::string& clip) {
  // Sounds play only while the stored setting is exactly 1.
  if (keys::GameSound.read() != 1) return;
  if (auto* source = getComponent<engine::AudioSource>()) {
    source->playOneShot(clip, 1);
  } else if (!warnedSound_) {
    warnedSound_ = true;
    engine::log::warning(std::string(className()) + " on '" + object().name + "': no AudioSource to play '" + clip + "'");
  }
}

}  // namespace game
