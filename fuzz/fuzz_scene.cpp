// Scene files: any text is parsed and built without a crash; faults are reported, not thrown.
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneFile.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::log::setEcho(false);
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> faults;
  auto scene = engine::parseScene(text, "fuzz.yaml", faults);
  if (!scene) return 0;
  engine::Engine eng;
  auto roots = engine::buildScene(eng, *scene, faults);
  if (faults.empty()) {
    // A clean scene also goes live for a few frames.
    for (auto* r : roots) eng.attach(*r);
    eng.run(3);
  } else {
    for (auto* r : roots) eng.discard(*r);
  }
  return 0;
}
