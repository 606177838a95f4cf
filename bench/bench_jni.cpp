// A host call through JNI against the desktop Java host in this process: the whole call as the
// game makes it (bridge class, current activity, method lookup, call, releases), its failing
// form, and the bare JNI method call underneath for comparison.
#include "engine/core/Host.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#ifdef OUTPOST_HAS_JNI
#include "engine/jni/JniHost.h"

#include <span>

namespace {

engine::HostBridge& jvmHost() {
  static auto host = [] {
    engine::log::setEcho(false);
    return engine::makeJvmHost(engine::jni::builtHostClasspath(), {"-Doutpost.host.echo=false"});
  }();
  return *host;
}

void BM_HostCall(benchmark::State& state) {
  engine::HostBridge& host = jvmHost();
  for (auto _ : state) host.call("chaping", {});
}
BENCHMARK(BM_HostCall);

void BM_HostCallNoSuchForm(benchmark::State& state) {
  engine::HostBridge& host = jvmHost();
  // "chaping" has no such form: the lookup walks to its end, then the call fails.
  const engine::HostValue args[] = {std::string("1"), 2};
  for (auto _ : state) {
    try {
      host.call("chaping", args);
    } catch (const engine::HostCallError&) {
    }
  }
}
BENCHMARK(BM_HostCallNoSuchForm);

void BM_HostCallMissingMethod(benchmark::State& state) {
  engine::HostBridge& host = jvmHost();
  for (auto _ : state) {
    try {
      host.call("NoSuchMethod", {});
    } catch (const engine::HostCallError&) {
    }
  }
}
BENCHMARK(BM_HostCallMissingMethod);

// What a JNI method call itself costs: the activity and the method looked up once.
void BM_BareJniCall(benchmark::State& state) {
  jvmHost();
  JNIEnv& e = engine::jni::env(*engine::jni::runningJvm());
  engine::jni::LocalRef bridge(e, e.FindClass("outpost/host/ActivityBridge"));
  jfieldID field = e.GetStaticFieldID(bridge.cls(), "currentActivity", "Ljava/lang/Object;");
  engine::jni::LocalRef activity(e, e.GetStaticObjectField(bridge.cls(), field));
  engine::jni::LocalRef cls(e, e.GetObjectClass(activity.get()));
  jmethodID chaping = e.GetMethodID(cls.cls(), "chaping", "()V");
  for (auto _ : state) e.CallVoidMethod(activity.get(), chaping);
}
BENCHMARK(BM_BareJniCall);

// The steps of a call one by one, to see where its time goes.
void BM_FindBridgeClass(benchmark::State& state) {
  jvmHost();
  JNIEnv& e = engine::jni::env(*engine::jni::runningJvm());
  for (auto _ : state) engine::jni::LocalRef cls(e, e.FindClass("outpost/host/ActivityBridge"));
}
BENCHMARK(BM_FindBridgeClass);

void BM_LookUpMethod(benchmark::State& state) {
  jvmHost();
  JNIEnv& e = engine::jni::env(*engine::jni::runningJvm());
  engine::jni::LocalRef cls(e, e.FindClass("outpost/host/DesktopActivity"));
  for (auto _ : state) benchmark::DoNotOptimize(e.GetMethodID(cls.cls(), "chaping", "()V"));
}
BENCHMARK(BM_LookUpMethod);

}  // namespace
#endif

BENCHMARK_MAIN();
