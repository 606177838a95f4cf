#include "engine/jni/JniHost.h"

#include "engine/core/HostMessages.h"

#include <array>
#include <mutex>
#include <string_view>
#include <vector>

namespace engine {
namespace {

using jni::LocalRef;

// JVM method names are any text without . ; [ / < > (and here without NUL). They must reach
// the VM in its modified UTF-8, which equals UTF-8 for characters of the basic plane.
bool isMethodName(std::string_view name) {
  if (name.empty()) return false;
  bool ascii = true;
  for (char c : name) {
    if (c == '.' || c == ';' || c == '[' || c == '/' || c == '<' || c == '>' || c == '\0') return false;
    ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  }
  if (ascii) return true;  // the usual case, checked without converting
  std::u16string wide;
  jni::utf8ToUtf16(name, wide);
  std::string back;
  jni::utf16ToUtf8(wide, back);
  if (back != name) return false;  // malformed UTF-8
  for (char16_t c : wide)
    if (c >= 0xD800 && c <= 0xDFFF) return false;
  return true;
}

char typeCode(const HostValue& v) {
  switch (v.index()) {
    case 0: return 'S';  // string (written as its class below)
    case 1: return 'I';
    case 2: return 'F';
    default: return 'Z';
  }
}

// "(Ljava/lang/String;IFZ)V" for ("a", 1, 2.5f, true).
void buildSignature(std::span<const HostValue> args, std::string& sig) {
  sig.assign("(");
  for (auto& a : args) {
    if (char c = typeCode(a); c == 'S') sig += "Ljava/lang/String;";
    else sig += c;
  }
  sig += ")V";
}

// The Java form of a call, for error texts: "KeFu(int)".
std::string javaForm(std::string_view method, std::span<const HostValue> args) {
  std::string out(method);
  out += '(';
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) out += ", ";
    static constexpr std::array<const char*, 4> names{"String", "int", "float", "boolean"};
    out += names[args[i].index()];
  }
  return out + ')';
}

[[noreturn]] void failWith(JNIEnv& e, std::string what) {
  if (std::string ex = jni::takeException(e); !ex.empty()) what += " (" + ex + ")";
  throw HostCallError(what);
}

// How the result of a method found by reflection is dropped.
enum class Returns { Void, Object, Boolean, Byte, Char, Short, Int, Long, Float, Double };

Returns returnsFromName(std::string_view n) {
  if (n == "void") return Returns::Void;
  if (n == "boolean") return Returns::Boolean;
  if (n == "byte") return Returns::Byte;
  if (n == "char") return Returns::Char;
  if (n == "short") return Returns::Short;
  if (n == "int") return Returns::Int;
  if (n == "long") return Returns::Long;
  if (n == "float") return Returns::Float;
  if (n == "double") return Returns::Double;
  return Returns::Object;
}

// The Class object of one argument's Java type (String.class, int.class, ...).
LocalRef parameterClass(JNIEnv& e, const HostValue& v) {
  if (v.index() == 0) return LocalRef(e, e.FindClass("java/lang/String"));
  static constexpr std::array<const char*, 4> boxes{"", "java/lang/Integer", "java/lang/Float", "java/lang/Boolean"};
  LocalRef box(e, e.FindClass(boxes[v.index()]));
  if (!box) return {};
  jfieldID type = e.GetStaticFieldID(box.cls(), "TYPE", "Ljava/lang/Class;");
  if (!type) return {};
  return LocalRef(e, e.GetStaticObjectField(box.cls(), type));
}

// A public instance method of that name and those parameter types whatever it returns, found
// through reflection once the void form was not there. Null, with nothing pending, if none.
jmethodID findReturningMethod(JNIEnv& e, jclass cls, const std::string& name, std::span<const HostValue> args,
                              Returns& returns) {
  auto none = [&e]() -> jmethodID {
    if (e.ExceptionCheck()) e.ExceptionClear();  // NoSuchMethodException and the like: not there
    return nullptr;
  };
  LocalRef classClass(e, e.FindClass("java/lang/Class"));
  if (!classClass) return none();
  jmethodID getMethod = e.GetMethodID(classClass.cls(), "getMethod",
                                      "(Ljava/lang/String;[Ljava/lang/Class;)Ljava/lang/reflect/Method;");
  jmethodID getName = e.GetMethodID(classClass.cls(), "getName", "()Ljava/lang/String;");
  if (!getMethod || !getName) return none();
  LocalRef params(e, e.NewObjectArray(static_cast<jsize>(args.size()), classClass.cls(), nullptr));
  if (!params) return none();
  for (size_t i = 0; i < args.size(); ++i) {
    LocalRef p = parameterClass(e, args[i]);
    if (!p) return none();
    e.SetObjectArrayElement(static_cast<jobjectArray>(params.get()), static_cast<jsize>(i), p.get());
  }
  LocalRef jname(e, jni::newString(e, name));
  if (!jname) return none();
  LocalRef method(e, e.CallObjectMethod(cls, getMethod, jname.get(), params.get()));
  if (!method || e.ExceptionCheck()) return none();

  LocalRef methodClass(e, e.GetObjectClass(method.get()));
  jmethodID getModifiers = e.GetMethodID(methodClass.cls(), "getModifiers", "()I");
  jmethodID getReturnType = e.GetMethodID(methodClass.cls(), "getReturnType", "()Ljava/lang/Class;");
  if (!getModifiers || !getReturnType) return none();
  constexpr jint kStatic = 0x0008;  // java.lang.reflect.Modifier.STATIC
  const jint modifiers = e.CallIntMethod(method.get(), getModifiers);
  if (e.ExceptionCheck() || (modifiers & kStatic)) return none();  // the activity's own methods only
  LocalRef returnType(e, e.CallObjectMethod(method.get(), getReturnType));
  if (!returnType || e.ExceptionCheck()) return none();
  LocalRef typeName(e, e.CallObjectMethod(returnType.get(), getName));
  if (!typeName || e.ExceptionCheck()) return none();
  returns = returnsFromName(jni::toUtf8(e, typeName.str()));
  return e.FromReflectedMethod(method.get());
}

void callDroppingResult(JNIEnv& e, jobject obj, jmethodID m, const jvalue* args, Returns r) {
  switch (r) {
    case Returns::Void: e.CallVoidMethodA(obj, m, args); break;
    case Returns::Object: {
      LocalRef dropped(e, e.CallObjectMethodA(obj, m, args));
      break;
    }
    case Returns::Boolean: e.CallBooleanMethodA(obj, m, args); break;
    case Returns::Byte: e.CallByteMethodA(obj, m, args); break;
    case Returns::Char: e.CallCharMethodA(obj, m, args); break;
    case Returns::Short: e.CallShortMethodA(obj, m, args); break;
    case Returns::Int: e.CallIntMethodA(obj, m, args); break;
    case Returns::Long: e.CallLongMethodA(obj, m, args); break;
    case Returns::Float: e.CallFloatMethodA(obj, m, args); break;
    case Returns::Double: e.CallDoubleMethodA(obj, m, args); break;
  }
}

class JniHost final : public HostBridge {
 public:
  JniHost(JavaVM& vm, JniBridgeClass bridge) : vm_(vm), bridge_(std::move(bridge)) {}

  ~JniHost() override {
    JNIEnv& e = jni::env(vm_);
    if (attachedActivity_) e.DeleteGlobalRef(attachedActivity_);
    if (attachedClass_) e.DeleteGlobalRef(attachedClass_);
    if (fieldOf_) e.DeleteWeakGlobalRef(fieldOf_);
    forgetMethods(e);
  }

  void call(std::string_view method, std::span<const HostValue> args) override {
    if (!isMethodName(method)) throw HostCallError("'" + std::string(method) + "' is not a Java method name");
    if (args.size() > kMaxHostCallArgs)
      throw HostCallError("host call " + std::string(method) + " has more than " +
                          std::to_string(kMaxHostCallArgs) + " arguments");
    JNIEnv& e = jni::env(vm_);
    // References are declared in the order they are taken, so they are given back in reverse:
    // the activity, then the class, whichever step throws.
    LocalRef bridgeClass = openBridgeClass(e);                      // 1
    LocalRef activity = readActivity(e, bridgeClass.cls());          // 2
    LocalRef activityClass(e, e.GetObjectClass(activity.get()));    // 3
    thread_local std::string name, sig;
    name.assign(method);
    buildSignature(args, sig);
    Returns returns = Returns::Void;
    jmethodID m = cachedMethod(e, activityClass.cls(), name, sig, returns);
    if (!m) {
      m = e.GetMethodID(activityClass.cls(), name.c_str(), sig.c_str());
      if (!m) {
        e.ExceptionClear();  // NoSuchMethodError: try the forms that return something
        m = findReturningMethod(e, activityClass.cls(), name, args, returns);
        if (!m) throw HostCallError("the host activity has no method " + javaForm(method, args));
      }
      rememberMethod(e, activityClass.cls(), name, sig, m, returns);
    }
    std::array<jvalue, kMaxHostCallArgs> values{};
    std::array<LocalRef, kMaxHostCallArgs> strings;
    for (size_t i = 0; i < args.size(); ++i) {
      if (auto* s = std::get_if<std::string>(&args[i])) {
        strings[i] = LocalRef(e, jni::newString(e, *s));
        if (!strings[i]) failWith(e, "host call " + std::string(method) + ": no memory for an argument");
        values[i].l = strings[i].get();
      } else if (auto* n = std::get_if<int>(&args[i])) {
        values[i].i = *n;
      } else if (auto* f = std::get_if<float>(&args[i])) {
        values[i].f = *f;
      } else {
        values[i].z = std::get<bool>(args[i]) ? JNI_TRUE : JNI_FALSE;
      }
    }
    callDroppingResult(e, activity.get(), m, values.data(), returns);
    if (e.ExceptionCheck()) failWith(e, "host method " + javaForm(method, args) + " failed");
  }  // 4

  void attach() override {
    JNIEnv& e = jni::env(vm_);
    LocalRef cls = openBridgeClass(e);
    LocalRef activity = readActivity(e, cls.cls());
    if (attachedActivity_) e.DeleteGlobalRef(attachedActivity_);
    if (attachedClass_) e.DeleteGlobalRef(attachedClass_);
    attachedClass_ = e.NewGlobalRef(cls.get());
    attachedActivity_ = e.NewGlobalRef(activity.get());
  }

  std::string_view name() const override { return "jvm"; }

 private:
  LocalRef openBridgeClass(JNIEnv& e) const {
    LocalRef cls(e, e.FindClass(bridge_.className.c_str()));
    if (!cls) failWith(e, "no host bridge class " + bridge_.className);
    return cls;
  }

  LocalRef readActivity(JNIEnv& e, jclass cls) {
    jfieldID field = nullptr;
    {
      std::lock_guard lock(idsMutex_);
      if (fieldOf_ && e.IsSameObject(fieldOf_, cls)) field = field_;
    }
    if (!field) {
      field = e.GetStaticFieldID(cls, bridge_.activityField.c_str(), bridge_.activityType.c_str());
      if (!field) failWith(e, "the host bridge class has no field " + bridge_.activityField);
      std::lock_guard lock(idsMutex_);
      if (fieldOf_) e.DeleteWeakGlobalRef(fieldOf_);
      fieldOf_ = e.NewWeakGlobalRef(cls);
      field_ = field;
    }
    LocalRef activity(e, e.GetStaticObjectField(cls, field));
    if (!activity) throw HostCallError("no host activity");
    return activity;
  }

  // Looking a method up by name costs about as much as calling it, so the IDs found are kept.
  // An ID is no reference: it holds nothing alive. The class it belongs to is remembered by a
  // weak reference, which does not keep the class loaded either; a class that went away never
  // matches again.
  struct KnownMethod {
    jweak cls;
    std::string name, sig;
    jmethodID id;
    Returns returns;
  };
  static constexpr size_t kKnownMethods = 32;

  jmethodID cachedMethod(JNIEnv& e, jclass cls, const std::string& name, const std::string& sig, Returns& returns) {
    std::lock_guard lock(idsMutex_);
    for (auto& k : methods_)
      if (k.name == name && k.sig == sig && e.IsSameObject(k.cls, cls)) {
        returns = k.returns;
        return k.id;
      }
    return nullptr;
  }

  void rememberMethod(JNIEnv& e, jclass cls, const std::string& name, const std::string& sig, jmethodID id,
                      Returns returns) {
    std::lock_guard lock(idsMutex_);
    if (methods_.size() >= kKnownMethods) forgetMethods(e);  // a host called with many names
    jweak weak = e.NewWeakGlobalRef(cls);
    if (!weak) {
      e.ExceptionClear();  // out of memory for the weak reference: simply not remembered
      return;
    }
    methods_.push_back({weak, name, sig, id, returns});
  }

  void forgetMethods(JNIEnv& e) {
    for (auto& k : methods_) e.DeleteWeakGlobalRef(k.cls);
    methods_.clear();
  }

  JavaVM& vm_;
  JniBridgeClass bridge_;
  std::mutex idsMutex_;
  jweak fieldOf_ = nullptr;  // the bridge class field_ belongs to
  jfieldID field_ = nullptr;
  std::vector<KnownMethod> methods_;
  // Held for the whole run once attach() was asked for, as a component keeping them would.
  jobject attachedClass_ = nullptr;
  jobject attachedActivity_ = nullptr;
};

void JNICALL sendMessage(JNIEnv* e, jclass, jstring object, jstring method, jstring arg) {
  // Called on a host thread: the message only waits here; the main thread delivers it.
  try {
    postHostMessage(jni::toUtf8(*e, object), jni::toUtf8(*e, method), jni::toUtf8(*e, arg));
  } catch (const std::exception&) {
    // No C++ exception may cross into Java; the host learns of the lost message as Java would.
    if (jclass oom = e->FindClass("java/lang/OutOfMemoryError")) e->ThrowNew(oom, "the game's message queue is full");
  }
}

}  // namespace

std::unique_ptr<HostBridge> makeJniHost(JavaVM& vm, JniBridgeClass bridge) {
  return std::make_unique<JniHost>(vm, std::move(bridge));
}

void registerHostCallbacks(JNIEnv& e, jclass bridgeClass) {
  JNINativeMethod natives[] = {
      {const_cast<char*>("sendMessage"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
       reinterpret_cast<void*>(&sendMessage)},
  };
  if (e.RegisterNatives(bridgeClass, natives, 1) != JNI_OK) failWith(e, "the host bridge class has no sendMessage");
}

std::unique_ptr<HostBridge> makeJvmHost(const std::string& classpath, const std::vector<std::string>& vmOptions) {
  if (classpath.empty()) throw HostCallError("no classpath for the Java host");
  JavaVM& vm = jni::startJvm(classpath, vmOptions);
  JNIEnv& e = jni::env(vm);
  JniBridgeClass bridge;
  {
    LocalRef cls(e, e.FindClass(bridge.className.c_str()));
    if (!cls) failWith(e, "no host bridge class " + bridge.className + " on " + jni::shownClasspath(classpath));
    registerHostCallbacks(e, cls.cls());
    LocalRef desktop(e, e.FindClass("outpost/host/DesktopActivity"));
    if (!desktop) failWith(e, "no desktop activity on " + jni::shownClasspath(classpath));
    jmethodID launch = e.GetStaticMethodID(desktop.cls(), "launch", "()V");
    if (!launch) failWith(e, "the desktop activity cannot be launched");
    e.CallStaticVoidMethod(desktop.cls(), launch);
    if (e.ExceptionCheck()) failWith(e, "the desktop activity did not launch");
  }
  return makeJniHost(vm, std::move(bridge));
}

}  // namespace engine
