#include "kits/fps/CombatFeedback.h"

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace kits::fps {

CombatFeedback& CombatFeedback::of(engine::Engine& engine) { return engine.service<CombatFeedback>(); }

double CombatFeedback::now() const { return engine_.time.time; }

void CombatFeedback::hit(Mark mark) {
  const double t = now();
  // Within one marker's life a head shot outranks the kill it causes, a kill a plain hit.
  if (t - markAt_ >= kMarkerSeconds || mark >= mark_) {
    mark_ = mark;
    markAt_ = t;
  }
  ++marks_;
  if (mark == Mark::Kill || mark == Mark::HeadShot) engine_.input().rumble(0.5f, 0.12f);
}

CombatFeedback::Mark CombatFeedback::marker(float* age) const {
  const double a = now() - markAt_;
  if (a < 0 || a >= kMarkerSeconds) return Mark::None;
  if (age) *age = static_cast<float>(a / kMarkerSeconds);
  return mark_;
}

void CombatFeedback::fired() {
  bloom_ = std::min(kBloomMax, bloom() + kBloomPerShot);
  bloomAt_ = now();
  engine_.input().rumble(0.25f, 0.06f);
}

float CombatFeedback::bloom() const {
  return std::max(0.0f, bloom_ - kBloomSettle * static_cast<float>(std::max(0.0, now() - bloomAt_)));
}

void CombatFeedback::hurt(float amount, const glm::vec3* from) {
  hurtAt_ = now();
  hurtFromKnown_ = from != nullptr;
  if (from) {
    hurtFrom_ = *from;
    HurtSource* slot = &sources_[0];
    for (HurtSource& s : sources_) {
      if (glm::distance(s.from, *from) <= kSameShooter && s.at > -1e8) {
        slot = &s;
        break;
      }
      if (s.at < slot->at) slot = &s;
    }
    *slot = {hurtAt_, *from};
  }
  ++hurts_;
  engine_.input().rumble(std::clamp(0.4f + amount / 400.0f, 0.4f, 1.0f), 0.25f);
}

float screenBearing(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& target) {
  const float fx = forward.x, fz = forward.z;
  const float dx = target.x - eye.x, dz = target.z - eye.z;
  if ((fx == 0 && fz == 0) || (dx == 0 && dz == 0)) return 0;
  // Seen from above with forward +z, right is +x (a left-handed world): the bearing is the turn
  // from forward to the target about the up axis, positive to the right.
  const float ahead = std::atan2(fx, fz), toTarget = std::atan2(dx, dz);
  float deg = (toTarget - ahead) * 57.29578f;
  while (deg > 180) deg -= 360;
  while (deg <= -180) deg += 360;
  return deg;
}

}  // namespace kits::fps
