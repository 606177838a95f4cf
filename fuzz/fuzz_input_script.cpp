// Input scripts: any text is read or refused with one message; a read script then runs.
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::log::setEcho(false);
    return true;
  }();
  (void)quiet;
  engine::Engine eng;
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (eng.input().loadScriptText(text, "fuzz.txt").empty()) eng.run(8);
  return 0;
}
