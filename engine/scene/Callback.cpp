/*
 * Logs an exception that escaped a callback, and holds the probe that runs before each one.
 */
#include "engine/scene/Callback.h"

#include "engine/core/Log.h"
#include "engine/scene/Component.h"

#include <string>
#include <utility>

namespace engine {

CallbackProbe g_callbackProbe = nullptr;

void setCallbackProbe(CallbackProbe probe) { g_callbackProbe = probe; }

void reportError(const Component& c, std::string_view callback, std::exception_ptr error) {
  // Kept when the thrown value is not a std::exception and so carries no message to read.
  std::string what = "unknown error";
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  log::error(std::string(c.className()) + "." + std::string(callback) + ": " + what);
}

}  // namespace engine
