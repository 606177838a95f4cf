#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace engine::log {
namespace {
struct State {
  std::mutex mutex;  // the JVM host may log from its own threads
  std::vector<std::pair<int, Sink>> sinks;
  int nextId = 1;
  bool echo = true;
  std::string escaped;  // an entry with control characters, made one line
};
State& state() {
  static State s;
  return s;
}

// An entry is one line: text from outside the game (a host's exception, a host-sent name, a
// path) must not break it into lines that read as entries of their own. Control characters
// other than the tab are shown as escapes; the rest of the text is kept as it is.
bool isBreaking(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f; }

std::string_view oneLine(std::string_view text, std::string& buffer) {
  if (std::none_of(text.begin(), text.end(), [](char c) { return isBreaking(static_cast<unsigned char>(c)); }))
    return text;
  static constexpr char kHex[] = "0123456789abcdef";
  buffer.clear();
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (!isBreaking(c)) buffer += ch;
    else if (c == '\n') buffer += "\\n";
    else if (c == '\r') buffer += "\\r";
    else (buffer += "\\x") += {kHex[c >> 4], kHex[c & 15]};
  }
  return buffer;
}
}  // namespace

void write(LogLevel level, std::string_view entry) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  const std::string_view text = oneLine(entry, s.escaped);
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
