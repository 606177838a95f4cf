// The per-frame dispatch lists: only live components whose class overrides a step are in them.
#pragma once

#include "engine/scene/Handle.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;
class Camera;

enum class Step : int { Update = 0, LateUpdate, Gui, PreRender, PostRender, Count };

class Lifecycle {
 public:
  void add(Component& c);      // when it goes live
  void remove(Component& c);   // when it stops being live
  // Takes a component in the update list out of the dispatch, or back in, at its place.
  void park(Component& c, bool parked);
  void queueStart(Component& c);
  void runStarts();
  // beforeEach runs before every component's step (the GUI starts each one with fresh state).
  void run(Step step, void (*beforeEach)(void*) = nullptr, void* context = nullptr);
  [[nodiscard]] size_t count(Step step) const { return lists_[static_cast<int>(step)].size(); }

 private:
  void compact(int list);
  static void call(Component& c, Step step);
  static void askAhead(const std::vector<Component*>& v, size_t k);
  std::vector<Component*> lists_[static_cast<int>(Step::Count)];
  // Beside the update list: a parked component is here at its place, its entry there is null.
  std::vector<Component*> parked_;
  bool dirty_[static_cast<int>(Step::Count)] = {};
  std::vector<Ref<Component>> starts_;
  std::vector<Ref<Component>> startsRunning_;
};

}  // namespace engine
