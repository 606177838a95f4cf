// The process's one Java VM and the small JNI helpers the host bridge is written with.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine::jni {

// Starts the Java VM with `classpath` (and extra VM options such as "-Xcheck:jni"), or returns
// the one already running with that same classpath; a VM cannot be started twice in a process.
// Throws HostCallError when it cannot start.
JavaVM& startJvm(const std::string& classpath, const std::vector<std::string>& options = {});
// The VM started by startJvm, or null.
[[nodiscard]] JavaVM* runningJvm();

// The calling thread's JNI environment; a thread not yet known to the VM is attached as a
// daemon (it never keeps the process alive) and stays attached.
JNIEnv& env(JavaVM& vm);

// Everything the VM itself printed (warnings of -Xcheck:jni and the like). It also goes to
// standard error as it is printed.
[[nodiscard]] std::string vmDiagnostics();

// A classpath as messages show it: a long one (100 kB from a command line) is cut short.
[[nodiscard]] std::string shownClasspath(const std::string& classpath);

// Where the build put the desktop host's classes (empty in a build without a JDK).
[[nodiscard]] std::string builtHostClasspath();

// A local reference released when it goes out of scope, so every path out of a JNI sequence,
// thrown errors included, gives back what it took.
class LocalRef {
 public:
  LocalRef() = default;
  LocalRef(JNIEnv& e, jobject o) : env_(&e), obj_(o) {}
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  LocalRef(LocalRef&& o) noexcept : env_(o.env_), obj_(o.obj_) { o.obj_ = nullptr; }
  LocalRef& operator=(LocalRef&& o) noexcept {
    if (this != &o) {
      reset();
      env_ = o.env_;
      obj_ = o.obj_;
      o.obj_ = nullptr;
    }
    return *this;
  }
  ~LocalRef() { reset(); }
  void reset() {
    if (obj_) env_->DeleteLocalRef(obj_);
    obj_ = nullptr;
  }
  [[nodiscard]] jobject get() const { return obj_; }
  [[nodiscard]] jclass cls() const { return static_cast<jclass>(obj_); }
  [[nodiscard]] jstring str() const { return static_cast<jstring>(obj_); }
  explicit operator bool() const { return obj_ != nullptr; }

 private:
  JNIEnv* env_ = nullptr;
  jobject obj_ = nullptr;
};

// A pending Java exception, cleared, as text ("java.lang.NoSuchMethodError: chaping"); empty
// when none is pending. Nothing is left pending afterwards.
std::string takeException(JNIEnv& e);

// Text across the boundary. Our strings are UTF-8, Java's are UTF-16: both ways are converted
// exactly (JNI's own "UTF" forms are a modified UTF-8 that differs for NUL and for characters
// beyond the basic plane); a malformed sequence becomes U+FFFD instead of reaching the VM.
// newString returns a local reference, or null with an exception pending.
jstring newString(JNIEnv& e, std::string_view utf8);
std::string toUtf8(JNIEnv& e, jstring s);  // null gives ""

void utf8ToUtf16(std::string_view in, std::u16string& out);
void utf16ToUtf8(std::u16string_view in, std::string& out);

}  // namespace engine::jni
