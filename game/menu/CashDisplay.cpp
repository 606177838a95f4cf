/*
 * Writes the stored cash total into a text field, in start() and, if updateCash is InUpdate, again
 * on every update so that later changes to the total show up.
 */
#include "game/menu/CashDisplay.h"

#include "engine/core/Settings.h"
#include "game/core/StoredKeys.h"

#include <string>

namespace game {

void CashDisplay::describe(engine::ClassBuilder<CashDisplay>& c) {
  c.field("updateCash", &CashDisplay::updateCash, {{"AtStart", 0}, {"InUpdate", 1}})
      .field("mTextField", &CashDisplay::mTextField);
}

void CashDisplay::show() {
  if (mTextField) mTextField->text = std::to_string(keys::TotalCash.read());
}

void CashDisplay::start() { show(); }

void CashDisplay::update() {
  if (updateCash == processOptions::InUpdate) show();
}

}  // namespace game

OUTPOST_COMPONENT(game::CashDisplay)
