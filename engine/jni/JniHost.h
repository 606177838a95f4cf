// The "jni" back end of the host-activity bridge: the host activity is a Java object, found
// through a bridge class and called by method name through JNI.
#pragma once

#include "engine/core/Host.h"
#include "engine/jni/Jvm.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Where the current activity is found: a static field of a bridge class. On a phone this is
// the platform player's class; on the desktop it is our own host's.
struct JniBridgeClass {
  std::string className = "outpost/host/ActivityBridge";  // JNI form, '/' between packages
  std::string activityField = "currentActivity";
  std::string activityType = "Ljava/lang/Object;";
};

// Arguments per call: with the bridge class, the activity and its class, every string argument
// holds one local reference during the call, and JNI promises 16 without asking for more.
inline constexpr size_t kMaxHostCallArgs = 12;

// A call:
//  1. opens the bridge class, 2. reads the current activity from it, 3. calls the activity's
//  method by name, with the JNI signature built from the argument types (string, int, float,
//  bool; a void method is looked for first, then a public one returning anything, whose result
//  is dropped), 4. releases the activity and class references, also when a step failed.
// No reference is held between calls; the field and method IDs found are kept (they hold
// nothing alive), so a repeated call skips the lookups by name.
// A failure (no bridge class, no activity, no such method, an exception thrown by the method)
// clears the Java exception and throws HostCallError; no exception is ever left pending.
// Calls may come from any thread (each is attached to the VM as needed); the game makes them
// on its main thread.
std::unique_ptr<HostBridge> makeJniHost(JavaVM& vm, JniBridgeClass bridge = {});

// The host's way back in: makes the bridge class's `static native void sendMessage(String
// objectName, String method, String arg)` queue a host message (engine/core/HostMessages.h),
// delivered by the engine on the main thread between frames. Java nulls arrive as "".
// Throws HostCallError when the class has no such method.
void registerHostCallbacks(JNIEnv& env, jclass bridgeClass);

// Desktop runs: starts the Java VM in this process with the desktop host on `classpath` (the
// built host classes by default), registers the callbacks, makes a DesktopActivity the current
// activity and returns the jni back end. `vmOptions` go to the VM ("-Xcheck:jni", "-D...").
// Throws HostCallError when the VM or the host cannot be started.
std::unique_ptr<HostBridge> makeJvmHost(const std::string& classpath = jni::builtHostClasspath(),
                                        const std::vector<std::string>& vmOptions = {});

}  // namespace engine
