// Every callback the engine makes runs isolated: an exception ends that one callback, the
// platform log gets one line naming the class, the callback and the error, and the frame goes on.
#pragma once

#include <exception>
#include <string_view>

namespace engine {

class Component;

void reportError(const Component& c, std::string_view callback, std::exception_ptr error);

// Test hook: when set, called before each callback; it may throw to simulate a failing one.
using CallbackProbe = void (*)(const Component&, std::string_view callback);
void setCallbackProbe(CallbackProbe probe);
extern CallbackProbe g_callbackProbe;

template <class F>
inline void runCallback(Component& c, std::string_view callback, F&& f) {
  try {
    if (g_callbackProbe) g_callbackProbe(c, callback);
    f();
  } catch (...) {
    reportError(c, callback, std::current_exception());
  }
}

}  // namespace engine
