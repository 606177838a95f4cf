// The bridge every caller uses to reach the host activity: a synchronous call of a host
// method by name. A failed call is not caught here; it ends the caller at that point.
#pragma once

#include "engine/core/Host.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class CallAndroidUtil {
 public:
  // The shared instance, created on first use; the setter replaces it.
  static CallAndroidUtil& GetInstance();
  static void SetInstance(std::unique_ptr<CallAndroidUtil> instance);

  // Calls the host activity's method `str` with `args`; throws engine::HostCallError on failure.
  void CallAndroid(const std::string& str, const std::vector<engine::HostValue>& args = {});

 private:
  static std::unique_ptr<CallAndroidUtil>& getInstance();
};

}  // namespace game
