// The one seeded random generator: same seed, same run.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint32_t seed = 1) : gen_(seed) {}
  void seed(uint32_t s) { gen_.seed(s); }
  // Integer in [min, maxExclusive); min when the range is empty.
  int range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return min + static_cast<int>(gen_() % static_cast<uint32_t>(maxExclusive - min));
  }
  // Float in [min, max], both ends included.
  float range(float min, float max) {
    if (max <= min) return min;
    const double u = static_cast<double>(gen_()) / static_cast<double>(std::mt19937::max());
    return static_cast<float>(min + (max - min) * u);
  }
  float value() { return range(0.0f, 1.0f); }

 private:
  std::mt19937 gen_;
};

}  // namespace engine
