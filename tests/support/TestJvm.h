// The one Java VM of a test program: the desktop host and the test activities on its classpath,
// -Xcheck:jni on, rewards answered after 20 ms, calls not echoed. A VM cannot be started twice
// in a process, so every test shares it; each test sets the activity it needs.
#pragma once
#ifdef OUTPOST_HAS_JNI

#include "engine/core/HostMessages.h"
#include "engine/jni/JniHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace testing_support {

inline JavaVM& testJvm() {
  static JavaVM& vm = []() -> JavaVM& {
    // The host started once, for its callbacks and its desktop activity; tests make their own
    // jni back ends over the same VM.
    static auto host = engine::makeJvmHost(engine::jni::builtHostClasspath() + ":" + OUTPOST_TEST_HOST_JAR,
                                           {"-Xcheck:jni", "-Doutpost.host.echo=false",
                                            "-Doutpost.host.rewardDelayMs=20"});
    return *engine::jni::runningJvm();
  }();
  return vm;
}

inline JNIEnv& testEnv() { return engine::jni::env(testJvm()); }

// After a call into Java: a test helper leaves nothing pending either.
inline void expectNoException(JNIEnv& e) {
  if (std::string ex = engine::jni::takeException(e); !ex.empty()) ADD_FAILURE() << "Java: " << ex;
}

inline std::unique_ptr<engine::HostBridge> testJvmHost() { return engine::makeJniHost(testJvm()); }

inline jclass bridgeClass() {
  static jclass cls = [] {
    JNIEnv& e = testEnv();
    engine::jni::LocalRef local(e, e.FindClass("outpost/host/ActivityBridge"));
    return static_cast<jclass>(e.NewGlobalRef(local.get()));
  }();
  return cls;
}

inline jfieldID activityField() {
  return testEnv().GetStaticFieldID(bridgeClass(), "currentActivity", "Ljava/lang/Object;");
}

// The desktop activity the host launched (a global reference, kept for the whole run).
inline jobject desktopActivity() {
  static jobject desktop = [] {
    JNIEnv& e = testEnv();
    testJvm();
    engine::jni::LocalRef local(e, e.GetStaticObjectField(bridgeClass(), activityField()));
    return e.NewGlobalRef(local.get());
  }();
  return desktop;
}

inline void setActivity(jobject activity) {
  desktopActivity();  // read before it is replaced
  testEnv().SetStaticObjectField(bridgeClass(), activityField(), activity);
}

// A new test activity (a global reference; tests are few, so it is never released).
inline jobject newProbe() {
  JNIEnv& e = testEnv();
  engine::jni::LocalRef cls(e, e.FindClass("outpost/host/test/ProbeActivity"));
  jmethodID init = e.GetMethodID(cls.cls(), "<init>", "()V");
  engine::jni::LocalRef probe(e, e.NewObject(cls.cls(), init));
  expectNoException(e);
  return e.NewGlobalRef(probe.get());
}

inline int probeCalls(jobject probe) {
  JNIEnv& e = testEnv();
  engine::jni::LocalRef cls(e, e.GetObjectClass(probe));
  return e.GetIntField(probe, e.GetFieldID(cls.cls(), "calls", "I"));
}

inline std::string probeLast(jobject probe) {
  JNIEnv& e = testEnv();
  engine::jni::LocalRef cls(e, e.GetObjectClass(probe));
  engine::jni::LocalRef s(e, e.GetObjectField(probe, e.GetFieldID(cls.cls(), "last", "Ljava/lang/String;")));
  return engine::jni::toUtf8(e, s.str());
}

// How many times the desktop activity was asked for `call` ("chaping()", "GameVideo1(1)").
inline int timesAsked(const std::string& call) {
  JNIEnv& e = testEnv();
  engine::jni::LocalRef cls(e, e.GetObjectClass(desktopActivity()));
  jmethodID m = e.GetMethodID(cls.cls(), "timesAsked", "(Ljava/lang/String;)I");
  engine::jni::LocalRef text(e, engine::jni::newString(e, call));
  const int n = e.CallIntMethod(desktopActivity(), m, text.get());
  expectNoException(e);
  return n;
}

// Waits (wall clock, for the host's own thread) until `n` host messages wait for delivery.
inline bool waitForHostMessages(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (engine::pendingHostMessages() < n) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// What -Xcheck:jni and the VM printed since `mark` (a earlier vmDiagnostics().size()).
inline std::string vmSaidSince(size_t mark) {
  std::string all = engine::jni::vmDiagnostics();
  return mark < all.size() ? all.substr(mark) : std::string();
}

}  // namespace testing_support

#endif
