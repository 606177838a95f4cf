// An engine a test can swap for a new one, as a new process would start: each row of a table
// then meets unstarted ad networks, no ad manager and settings in memory.
#pragma once

#include "engine/scene/Engine.h"

#include <optional>

namespace testing_support {

class FreshEngine {
 public:
  void restart() {
    eng_.reset();  // the old world ends first: it takes its services with it
    eng_.emplace();
  }
  engine::Engine& operator*() { return *eng_; }
  engine::Engine* operator->() { return &*eng_; }

 private:
  std::optional<engine::Engine> eng_{std::in_place};
};

}  // namespace testing_support
