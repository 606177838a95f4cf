#include "game/menu/WeaponStore.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/menu/WeaponCatalogue.h"
#include "game/core/StoredKeys.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace game {

namespace {

constexpr float kSlideRate = 5;        // fraction of the remaining distance per second
constexpr float kDisplayedScale = 1.0f;
constexpr float kOtherScale = 0.7f;
constexpr int kClearNeighbours = 2;       // pictures this many steps from the one on display stay clear
constexpr float kFadePerStep = 1.0f;      // further ones are gone, so the ends stay inside the arrows
// The largest figures in the catalogue, which fill a bar.
constexpr float kMostDamage = 120, kMostRoundsPerMinute = 800, kMostRounds = 30, kMostRange = 800;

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
      .field("cashMessageSeconds", &WeaponStore::cashMessageSeconds)
      .field("showcase", &WeaponStore::showcase)
      .field("statBars", &WeaponStore::statBars)
      .field("statValues", &WeaponStore::statValues);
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
  showFigures(i);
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
  // Written as the prices are ("$50,000"), so the two amounts read alike. Only asked when the
  // cash is short, so the amount is above 0.
  std::string digits = std::to_string(static_cast<long long>(price) - cash);
  for (size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
  return "Not enough cash: $" + digits + " more needed. Win missions or watch a video for cash.";
}

std::vector<float> WeaponStore::statBarValues(int index) {
  if (!isCatalogueIndex(index)) return {};
  const WeaponFigures& f = kWeaponFigures[static_cast<size_t>(index)];
  const float perMinute = 60 / f.fireRate;
  // Range on a log scale: the knife's reach and the sniper's 800 m would leave the rest unseen.
  return {std::clamp(f.damage * static_cast<float>(f.pellets) / kMostDamage, 0.0f, 1.0f),
          std::clamp(perMinute / kMostRoundsPerMinute, 0.0f, 1.0f),
          std::clamp(static_cast<float>(f.magazineSize) / kMostRounds, 0.0f, 1.0f),
          std::clamp(std::log1p(f.range) / std::log1p(kMostRange), 0.0f, 1.0f)};
}

std::vector<std::string> WeaponStore::statTexts(int index) {
  if (!isCatalogueIndex(index)) return {};
  const WeaponFigures& f = kWeaponFigures[static_cast<size_t>(index)];
  auto figure = [](float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return std::string(buf);
  };
  const std::string damage = figure(f.damage) + (f.pellets > 1 ? " x " + std::to_string(f.pellets) : "");
  const std::string rate = std::to_string(static_cast<int>(std::lround(60 / f.fireRate))) + " / min";
  const std::string rounds = f.magazineSize > 0 ? std::to_string(f.magazineSize) + " rounds" : "blade";
  return {damage, rate, rounds, figure(f.range) + " m"};
}

void WeaponStore::showFigures(int index) {
  if (showcase && isCatalogueIndex(index) && static_cast<size_t>(index) < allWeaponsImagesRects.size())
    if (engine::SceneObject* picture = allWeaponsImagesRects[static_cast<size_t>(index)].get())
      if (auto* image = picture->getComponent<engine::Image>()) showcase->sprite = image->sprite;
  const std::vector<float> bars = statBarValues(index);
  for (size_t k = 0; k < statBars.size() && k < bars.size(); ++k)
    if (statBars[k]) statBars[k]->value = bars[k];
  const std::vector<std::string> words = statTexts(index);
  for (size_t k = 0; k < statValues.size() && k < words.size(); ++k)
    if (statValues[k]) statValues[k]->text = words[k];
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
    if (auto* image = picture->getComponent<engine::Image>()) {
      const int steps = std::abs(static_cast<int>(k) - currentDisplayedWeapon);
      const float clear = std::clamp(1 - kFadePerStep * static_cast<float>(steps - kClearNeighbours), 0.0f, 1.0f);
      image->color.a = lerp(image->color.a, clear, t);
    }
  }
}

}  // namespace game

OUTPOST_COMPONENT(game::WeaponStore)
