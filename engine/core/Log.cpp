#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine::log {
namespace {
struct State {
  std::mutex mutex;  // the JVM host may log from its own threads
  std::vector<std::pair<int, Sink>> sinks;
  int nextId = 1;
  bool echo = true;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

void write(LogLevel level, std::string_view text) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.echo) {
    // Errors are diagnostics: standard error, where a shell or a launcher keeps them apart from
    // the game's own lines. Each line is flushed at once, so the two streams stay in order when
    // they go to one place.
    const char* mark = level == LogLevel::Warning ? "warning: " : level == LogLevel::Error ? "error: " : "";
    std::FILE* out = level == LogLevel::Error ? stderr : stdout;
    std::fprintf(out, "%s%.*s\n", mark, static_cast<int>(text.size()), text.data());
    std::fflush(out);
  }
  for (auto& [id, sink] : s.sinks) sink(level, text);
}

void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }

int addSink(Sink sink) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.sinks.emplace_back(s.nextId, std::move(sink));
  return s.nextId++;
}

void removeSink(int id) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](auto& e) { return e.first == id; });
}

void setEcho(bool on) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.echo = on;
}

}  // namespace engine::log
