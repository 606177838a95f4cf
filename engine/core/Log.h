// The platform log: one line per entry, exactly the game's text, on standard output; errors on
// standard error. A control character inside an entry (a line break in a host's exception text)
// is shown as an escape ("\n", "\x07"), so an entry never spans lines.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace log {

// Info lines are printed as given; warnings and errors carry a "warning: " / "error: " mark.
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);

// A sink sees every entry (tests read the log through one). Returns an id for removeSink.
using Sink = std::function<void(LogLevel, std::string_view)>;
int addSink(Sink sink);
void removeSink(int id);
// Standard output can be silenced (benchmarks, fuzzers); sinks still see everything.
void setEcho(bool on);

}  // namespace log
}  // namespace engine
