#include "game/core/StoredCash.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

int saturatingAdd(int a, int b) {
  const std::int64_t sum = std::int64_t{a} + b;
  return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

int addStoredCash(int amount, const StoredKey& key) {
  const int value = saturatingAdd(key.read(), amount);
  key.write(value);
  return value;
}

}  // namespace game
