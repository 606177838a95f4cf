// The settings command line: words from the input (split at NUL or newline) after
// "outpost settings"; any of them is parsed or refused with one message, and only the fuzzer's
// own store is ever touched.
#include "app/Runner.h"
#include "engine/core/Log.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string store = [] {
    engine::log::setEcho(false);
    std::freopen("/dev/null", "w", stdout);
    return "/tmp/outpost-fuzz-settings-" + std::to_string(::getpid()) + ".db";
  }();
  std::vector<std::string> words{"outpost", "settings"};
  std::string w;
  for (size_t i = 0; i < size && words.size() < 12; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\0' || c == '\n') {
      words.push_back(w);
      w.clear();
    } else {
      w += c;
    }
  }
  if (!w.empty()) words.push_back(w);
  // Never another store: a fuzzed --settings is overridden by the last one on the line.
  words.push_back("--settings");
  words.push_back(store);
  std::vector<char*> argv;
  for (auto& s : words) argv.push_back(s.data());
  argv.push_back(nullptr);
  outpost::app::run(static_cast<int>(words.size()), argv.data());
  return 0;
}
