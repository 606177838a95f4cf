// The host-activity bridge: synchronous calls of host methods by name, and the host's
// messages back into the game.
#pragma once

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using HostValue = std::variant<std::string, int, float, bool>;

// A host call that could not be made (no host activity, no such method, a Java exception).
// It is not caught by callers: it ends the calling operation where it was raised.
struct HostCallError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class HostBridge {
 public:
  virtual ~HostBridge() = default;
  // Calls the host activity's method `method` with `args`; any result is ignored.
  // Throws HostCallError on failure, after every reference the call made is released.
  virtual void call(std::string_view method, std::span<const HostValue> args) = 0;
  // Opens the bridge class and reads the current activity, as a component that keeps them
  // for the whole run does when it is created. Throws HostCallError when there is no host.
  virtual void attach() {}
  // Back-end name for diagnostics ("none", "record", "fail", "jvm").
  [[nodiscard]] virtual std::string_view name() const = 0;
};

// "none": calls are skipped, the caller goes on (the desktop default).
std::unique_ptr<HostBridge> makeNoHost();
// "record": each call is written to the platform log as "host: method(arg, ...)".
std::unique_ptr<HostBridge> makeRecordingHost();
// "fail": every call fails as a host without that method would.
std::unique_ptr<HostBridge> makeFailingHost();

// The bridge every caller uses; set by the runner (or a test), "none" until then.
HostBridge& host();
void setHost(std::unique_ptr<HostBridge> bridge);

// Text form of a call, "method(a, 1, 2.5, true)", as the recording host logs it.
std::string describeHostCall(std::string_view method, std::span<const HostValue> args);

}  // namespace engine
