/*
 * Holds the one process-wide bridge to the host activity and supplies three simple back ends that
 * skip, log or refuse calls. Callers go through host(), and setHost() swaps the bridge behind it.
 * The logging back end uses describeHostCall() to turn a call into text.
 */
#include "engine/core/Host.h"

#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

class NoHost final : public HostBridge {
 public:
  void call(std::string_view, std::span<const HostValue>) override {}
  std::string_view name() const override { return "none"; }
};

class RecordingHost final : public HostBridge {
 public:
  void call(std::string_view method, std::span<const HostValue> args) override {
    log::info("host: " + describeHostCall(method, args));
  }
  std::string_view name() const override { return "record"; }
};

class FailingHost final : public HostBridge {
 public:
  void call(std::string_view method, std::span<const HostValue>) override {
    throw HostCallError("the host activity has no method '" + std::string(method) + "'");
  }
  void attach() override { throw HostCallError("no host activity"); }
  std::string_view name() const override { return "fail"; }
};

// Created on first use, so host() works before setHost() was ever called.
std::unique_ptr<HostBridge>& current() {
  static std::unique_ptr<HostBridge> bridge = makeNoHost();
  return bridge;
}

}  // namespace

std::unique_ptr<HostBridge> makeNoHost() { return std::make_unique<NoHost>(); }
std::unique_ptr<HostBridge> makeRecordingHost() { return std::make_unique<RecordingHost>(); }
std::unique_ptr<HostBridge> makeFailingHost() { return std::make_unique<FailingHost>(); }

HostBridge& host() { return *current(); }
// Null installs the skipping bridge, which keeps the dereference in host() valid. The old bridge
// is destroyed here, so a reference kept from host() does not survive the swap.
void setHost(std::unique_ptr<HostBridge> bridge) { current() = bridge ? std::move(bridge) : makeNoHost(); }

std::string describeHostCall(std::string_view method, std::span<const HostValue> args) {
  std::string out(method);
  out += '(';
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) out += ", ";
    std::visit(
        [&out](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          // The type is chosen at compile time for each alternative; bool needs its own branch, or
          // to_string would print 1 for true.
          if constexpr (std::is_same_v<V, std::string>) out += v;
          else if constexpr (std::is_same_v<V, bool>) out += v ? "true" : "false";
          else if constexpr (std::is_same_v<V, float>) {
            char buf[32];
            // %g prints 2.5 as "2.5", where to_string would give "2.500000".
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
            out += buf;
          } else out += std::to_string(v);
        },
        args[i]);
  }
  out += ')';
  return out;
}

}  // namespace engine
