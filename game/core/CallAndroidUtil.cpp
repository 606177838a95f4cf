#include "game/core/CallAndroidUtil.h"

namespace game {

std::unique_ptr<CallAndroidUtil>& CallAndroidUtil::getInstance() {
  static std::unique_ptr<CallAndroidUtil> instance;
  return instance;
}

CallAndroidUtil& CallAndroidUtil::GetInstance() {
  auto& i = getInstance();
  if (!i) i = std::make_unique<CallAndroidUtil>();
  return *i;
}

void CallAndroidUtil::SetInstance(std::unique_ptr<CallAndroidUtil> instance) { getInstance() = std::move(instance); }

void CallAndroidUtil::CallAndroid(const std::string& str, const std::vector<engine::HostValue>& args) {
  // The bridge opens the bridge class and the activity for this call only and releases both,
  // also when the call fails; the failure then reaches our caller.
  engine::host().call(str, args);
}

}  // namespace game
