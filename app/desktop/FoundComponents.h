// Every component of two final classes in a world, in the objects' order, found again only when
// one of either class was made or freed (or another world is asked about); those of inactive
// objects too, so that switching objects on and off needs no search either: users take only the
// active and enabled ones each frame. The world is compared, never followed.
#pragma once

#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

#include <cstdint>
#include <vector>

namespace outpost::desktop {

template <class A, class B>
class FoundComponents {
 public:
  void find(const engine::Engine& eng) {
    const std::uint64_t a = engine::classInfo<A>().madeOrFreed.value();
    const std::uint64_t b = engine::classInfo<B>().madeOrFreed.value();
    if (&eng == in_ && a == aFound_ && b == bFound_) return;
    in_ = &eng;
    aFound_ = a;
    bFound_ = b;
    first.clear();
    second.clear();
    for (auto& o : eng.objects())
      for (auto& c : o->components()) {
        if (auto* x = engine::SceneObject::as<A>(*c)) first.push_back(x);
        if (auto* y = engine::SceneObject::as<B>(*c)) second.push_back(y);
      }
  }
  std::vector<A*> first;
  std::vector<B*> second;

 private:
  const engine::Engine* in_ = nullptr;
  std::uint64_t aFound_ = 0, bFound_ = 0;
};

}  // namespace outpost::desktop
