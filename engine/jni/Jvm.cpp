#include "engine/jni/Jvm.h"

#include "engine/core/Host.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine::jni {
namespace {

struct VmState {
  std::mutex startMutex;  // held while a VM starts
  std::mutex mutex;       // guards the fields below; the VM's print hook takes it
  JavaVM* vm = nullptr;
  std::string classpath;
  std::string diagnostics;
};

// Never destroyed: the VM is never unloaded and its threads may still print through the hook
// while the process runs its exit handlers, after a plain static would have gone.
VmState& state() {
  static VmState& s = *new VmState;
  return s;
}

// Keeps the last part of what the VM printed; a chatty VM must not grow the game's memory.
constexpr size_t kDiagnosticsKept = 64 * 1024;

// The VM prints through this hook (from any of its threads).
jint JNICALL vmPrint(FILE* stream, const char* format, va_list args) {
  char buf[1024];
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(buf, sizeof buf, format, copy);
  va_end(copy);
  if (n > 0) {
    const size_t len = std::min(static_cast<size_t>(n), sizeof buf - 1);
    VmState& s = state();
    std::lock_guard lock(s.mutex);
    s.diagnostics.append(buf, len);
    if (s.diagnostics.size() > kDiagnosticsKept) s.diagnostics.erase(0, s.diagnostics.size() - kDiagnosticsKept / 2);
  }
  return std::vfprintf(stream == stdout ? stderr : stream, format, args);
}

using CreateJavaVm = jint(JNICALL*)(JavaVM**, void**, void*);

// The JVM's one entry point, from the JDK found now: $JAVA_HOME, then the JDK the game was
// built with, then the loader's own search. Loaded once; the library stays for the process.
CreateJavaVm loadJvm() {
  static CreateJavaVm create = nullptr;
  if (create) return create;
  std::vector<std::string> places;
  if (const char* home = std::getenv("JAVA_HOME"); home && *home) places.push_back(std::string(home) + "/lib/server/libjvm.so");
#ifdef OUTPOST_BUILT_LIBJVM
  places.emplace_back(OUTPOST_BUILT_LIBJVM);
#endif
  places.emplace_back("libjvm.so");
  std::string tried;
  for (const auto& place : places) {
    if (place.empty()) continue;
    if (void* lib = ::dlopen(place.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
      if ((create = reinterpret_cast<CreateJavaVm>(::dlsym(lib, "JNI_CreateJavaVM")))) return create;
      ::dlclose(lib);
    }
    tried += (tried.empty() ? "" : ", ") + place;
  }
  throw HostCallError("no Java VM found (looked for " + tried +
                      "); install a JDK 17 or set JAVA_HOME to one, or play with another --host");
}

}  // namespace

JavaVM& startJvm(const std::string& classpath, const std::vector<std::string>& options) {
  VmState& s = state();
  std::lock_guard starting(s.startMutex);
  if (JavaVM* vm = runningJvm()) {
    if (s.classpath != classpath)
      throw HostCallError("a Java VM already runs in this process (classpath '" + shownClasspath(s.classpath) + "')");
    return *vm;
  }
  // The game owns the process: the VM neither takes over Ctrl-C and friends (-Xrs) nor leaves
  // performance files behind, and a desktop host needs little memory.
  std::vector<std::string> texts{"-Djava.class.path=" + classpath, "-Xrs", "-XX:-UsePerfData", "-XX:+UseSerialGC",
                                 "-Xmx64m"};
  texts.insert(texts.end(), options.begin(), options.end());
  std::vector<JavaVMOption> vmOptions;
  vmOptions.reserve(texts.size() + 1);
  for (auto& t : texts) vmOptions.push_back({const_cast<char*>(t.c_str()), nullptr});
  vmOptions.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&vmPrint)});

  const CreateJavaVm create = loadJvm();
  JavaVMInitArgs init{};
  init.version = JNI_VERSION_1_8;
  init.nOptions = static_cast<jint>(vmOptions.size());
  init.options = vmOptions.data();
  init.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* e = nullptr;
  if (const jint rc = create(&vm, reinterpret_cast<void**>(&e), &init); rc != JNI_OK)
    throw HostCallError("the Java VM did not start (error " + std::to_string(rc) + ")");
  std::lock_guard lock(s.mutex);
  s.vm = vm;
  s.classpath = classpath;
  return *vm;
}

JavaVM* runningJvm() {
  VmState& s = state();
  std::lock_guard lock(s.mutex);
  return s.vm;
}

JNIEnv& env(JavaVM& vm) {
  JNIEnv* e = nullptr;
  if (vm.GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_8) == JNI_OK) return *e;
  if (vm.AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&e), nullptr) != JNI_OK)
    throw HostCallError("this thread cannot join the Java VM");
  return *e;
}

std::string vmDiagnostics() {
  VmState& s = state();
  std::lock_guard lock(s.mutex);
  return s.diagnostics;
}

std::string shownClasspath(const std::string& classpath) {
  constexpr size_t kShown = 200;
  if (classpath.size() <= kShown) return classpath;
  return classpath.substr(0, kShown) + "... (" + std::to_string(classpath.size()) + " characters)";
}

std::string builtHostClasspath() {
#ifdef OUTPOST_HOST_CLASSPATH
  return OUTPOST_HOST_CLASSPATH;
#else
  return {};
#endif
}

std::string takeException(JNIEnv& e) {
  if (!e.ExceptionCheck()) return {};
  LocalRef thrown(e, e.ExceptionOccurred());
  e.ExceptionClear();
  std::string text = "a Java exception";
  LocalRef throwable(e, e.FindClass("java/lang/Throwable"));
  if (throwable) {
    if (jmethodID toString = e.GetMethodID(throwable.cls(), "toString", "()Ljava/lang/String;")) {
      LocalRef s(e, e.CallObjectMethod(thrown.get(), toString));
      if (s && !e.ExceptionCheck()) text = toUtf8(e, s.str());
    }
  }
  // Describing the exception must not leave another one behind.
  if (e.ExceptionCheck()) e.ExceptionClear();
  return text;
}

jstring newString(JNIEnv& e, std::string_view utf8) {
  thread_local std::u16string buf;
  utf8ToUtf16(utf8, buf);
  return e.NewString(reinterpret_cast<const jchar*>(buf.data()), static_cast<jsize>(buf.size()));
}

std::string toUtf8(JNIEnv& e, jstring s) {
  std::string out;
  if (!s) return out;
  thread_local std::u16string buf;
  buf.resize(static_cast<size_t>(e.GetStringLength(s)));
  e.GetStringRegion(s, 0, static_cast<jsize>(buf.size()), reinterpret_cast<jchar*>(buf.data()));
  utf16ToUtf8(buf, out);
  return out;
}

void utf8ToUtf16(std::string_view in, std::u16string& out) {
  out.clear();
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  const auto* end = p + in.size();
  while (p < end) {
    const unsigned char b = *p;
    char32_t cp;
    int extra;
    if (b < 0x80) { cp = b; extra = 0; }
    else if (b >= 0xC2 && b < 0xE0) { cp = b & 0x1F; extra = 1; }
    else if (b >= 0xE0 && b < 0xF0) { cp = b & 0x0F; extra = 2; }
    else if (b >= 0xF0 && b < 0xF5) { cp = b & 0x07; extra = 3; }
    else { out.push_back(u'\uFFFD'); ++p; continue; }
    if (end - p < extra + 1) { out.push_back(u'\uFFFD'); ++p; continue; }  // cut short
    bool ok = true;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    if (ok && ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
               (cp >= 0xD800 && cp <= 0xDFFF)))
      ok = false;
    if (!ok) { out.push_back(u'\uFFFD'); ++p; continue; }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    p += extra + 1;
  }
}

void utf16ToUtf8(std::u16string_view in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    char32_t cp = in[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // a lone half of a pair
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
}

}  // namespace engine::jni

// The VM lives until the process ends and is never torn down, so what it allocated is still
// held at exit; leak-checking builds are told not to count it.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libjvm.so\nleak:libjava.so\nleak:libjimage.so\nleak:libzip.so\nleak:libnio.so\nleak:libnet.so\n";
}
