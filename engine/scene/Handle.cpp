/*
 * Hands out handle slots and recycles them; release raises the slot's generation, so old handles
 * no longer match once it is reused.
 */
#include "engine/scene/Handle.h"

namespace engine {
namespace {
std::vector<uint32_t>& freeSlots() {
  static std::vector<uint32_t> f;
  return f;
}
}  // namespace

Handle HandleTable::acquire() {
  auto& g = gens();
  auto& f = freeSlots();
  if (!f.empty()) {
    const uint32_t slot = f.back();
    f.pop_back();
    return {slot, g[slot]};
  }
  g.push_back(1);
  return {static_cast<uint32_t>(g.size() - 1), 1};
}

void HandleTable::release(Handle h) {
  // Keeps a stale handle from queueing its slot twice.
  if (!alive(h)) return;
  ++gens()[h.slot];
  freeSlots().push_back(h.slot);
}

}  // namespace engine
