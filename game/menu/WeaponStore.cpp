#include "game/menu/WeaponStore.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/menu/WeaponCatalogue.h"
#include "game/core/StoredKeys.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

constexpr float kSlideRate = 5;        // fraction of the remaining distance per second
constexpr float kDisplayedScale = 1.0f;
constexpr float kOtherScale = 0.7f;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

void setActive(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace

void WeaponStore::describe(engine::ClassBuilder<WeaponStore>& c) {
  c.field("allWeaponsObjTransform", &WeaponStore::allWeaponsObjTransform)
      .field("sliderCurrentXPos", &WeaponStore::sliderCurrentXPos)
      .field("currentDisplayedWeapon", &WeaponStore::currentDisplayedWeapon)
      .field("continueButton", &WeaponStore::continueButton)
      .field("buyButton", &WeaponStore::buyButton)
      .field("weaponsInfoTextField", &WeaponStore::weaponsInfoTextField)
      .field("allWeaponsImagesRects", &WeaponStore::allWeaponsImagesRects)
      .field("cashMessage", &WeaponStore::cashMessage)
      .field("cashMessageSeconds", &WeaponStore::cashMessageSeconds);
  c.method("displayAndSelectCurrentWeapon", &WeaponStore::displayAndSelectCurrentWeapon)
      .method("showNextWeapon", &WeaponStore::showNextWeapon)
      .method("showPreviousWeapon", &WeaponStore::showPreviousWeapon)
      .method("buyWeapon", &WeaponStore::buyWeapon)
      .method("buyCurrentWeapon", &WeaponStore::buyCurrentWeapon);
}

void WeaponStore::onEnable() {
  currentDisplayedWeapon = keys::CurrentWeapon.read();
  displayAndSelectCurrentWeapon();
}

void WeaponStore::displayAndSelectCurrentWeapon() {
  const int i = currentDisplayedWeapon;
  // An index from some other writer that is no catalogue weapon leaves the display as it was.
  if (!isCatalogueIndex(i)) return;
  const CatalogueWeapon& w = kWeaponCatalogue[static_cast<size_t>(i)];
  sliderCurrentXPos = w.stripPosition;
  say("");
  const bool owned = isWeaponOwned(i);
  setActive(continueButton, owned);
  setActive(buyButton, !owned);
  if (weaponsInfoTextField) weaponsInfoTextField->text = owned ? w.displayName : w.notOwnedText;
  // Only owned weapons are selected, so the carried weapon is the last owned one displayed.
  if (owned) keys::CurrentWeapon.write(i);
}

void WeaponStore::showNextWeapon() {
  if (currentDisplayedWeapon < kCatalogueSize - 1) ++currentDisplayedWeapon;
  displayAndSelectCurrentWeapon();
}

void WeaponStore::showPreviousWeapon() {
  if (currentDisplayedWeapon > 0) --currentDisplayedWeapon;
  displayAndSelectCurrentWeapon();
}

void WeaponStore::buyWeapon() { buyCurrentWeapon(currentDisplayedWeapon); }

void WeaponStore::buyCurrentWeapon(int number) {
  if (number < 1 || number >= kCatalogueSize) {
    engine::log::info("Invalid Input");
    return;
  }
  const CatalogueWeapon& w = kWeaponCatalogue[static_cast<size_t>(number)];
  engine::Settings& prefs = engine::settings();
  if (const int cash = keys::TotalCash.read(); cash < w.price) {
    say(notEnoughCashText(cash, w.price));
    return;
  }
  // The weapon, the price and the selection reach the store together: a crash never leaves a
  // weapon owned and unpaid.
  engine::Settings::Transaction purchase(prefs);
  prefs.setInt(w.ownershipKey, 1);
  // Cash is at least the price here, so the difference cannot wrap.
  keys::TotalCash.write(keys::TotalCash.read() - w.price);
  displayAndSelectCurrentWeapon();
}

std::string WeaponStore::notEnoughCashText(int cash, int price) {
  const long long missing = static_cast<long long>(price) - cash;
  return "Not enough cash: $" + std::to_string(missing) +
         " more needed. Win missions or watch a video for cash.";
}

void WeaponStore::say(std::string text) {
  if (!cashMessage) return;
  cashMessage->text = std::move(text);
  messageUntil_ = engine().time.unscaledTime + static_cast<double>(cashMessageSeconds);
}

void WeaponStore::update() {
  if (cashMessage && !cashMessage->text.empty() && engine().time.unscaledTime >= messageUntil_) cashMessage->text.clear();
  const float t = std::clamp(kSlideRate * engine().time.deltaTime, 0.0f, 1.0f);
  if (allWeaponsObjTransform) {
    glm::vec2& pos = allWeaponsObjTransform->anchoredPosition;
    pos = {lerp(pos.x, sliderCurrentXPos, t), 0.0f};
  }
  for (size_t k = 0; k < allWeaponsImagesRects.size(); ++k) {
    engine::SceneObject* picture = allWeaponsImagesRects[k].get();
    if (!picture) continue;
    const float s = static_cast<int>(k) == currentDisplayedWeapon ? kDisplayedScale : kOtherScale;
    const glm::vec3 scale = picture->transform.localScale();
    picture->transform.setLocalScale({lerp(scale.x, s, t), lerp(scale.y, s, t), 1.0f});
  }
}

}  // namespace game

OUTPOST_COMPONENT(game::WeaponStore)
