// The host's callback text: anything arriving at AdSuccessCallBack ends in a callback or in one
// error line, never in a crash.
#include "engine/core/Host.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "game/core/AndroidTool.h"

#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::Engine* eng = [] {
    engine::log::setEcho(false);
    auto* e = new engine::Engine();
    game::AndroidTool::single().CallAdEvent(game::AndroidToolEnum::DeLock1, game::makeAdCallBack([] {}));
    return e;
  }();
  eng->postMessage("AndroidObj", "AdSuccessCallBack", std::string(reinterpret_cast<const char*>(data), size));
  eng->step();
  return 0;
}
