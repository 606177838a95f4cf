// Components describe themselves once: the fields scene files may set and the methods callable
// by name (delayed calls, named messages, controls bound in a scene).
//
//   void MissionManager::describe(engine::ClassBuilder<MissionManager>& c) {
//     c.field("totalEnemies", &MissionManager::totalEnemies);
//     c.method("loadScene", &MissionManager::loadScene);
//   }
//   OUTPOST_COMPONENT(MissionManager)   // in the .cpp: makes the class creatable by name
#pragma once

#include "engine/scene/FieldCodec.h"
#include "engine/scene/Name.h"

#include <atomic>
#include <charconv>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

class Component;

// The argument of a method called by name: none, or one string, float, int or bool.
using MethodArg = std::variant<std::monostate, std::string, float, int, bool>;
enum class ArgKind { None, String, Float, Int, Bool };

struct MethodInfo {
  std::string name;
  NameId id;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const MethodArg&)> call;
};

struct FieldInfo {
  std::string name;
  FieldCodec codec;
  std::function<void*(Component&)> address;  // where the value lives in a given component
};

// Which lifecycle steps a class overrides; only those are dispatched.
enum Hook : uint32_t {
  HookUpdate = 1, HookLateUpdate = 2, HookGui = 4, HookPreRender = 8, HookPostRender = 16,
  HookAheadOfUpdate = 32,  // not a step: asks ahead for what the update will read (Component::aheadOfUpdate)
};

// A count that only goes up, safe to bump from any thread; copied by value with its description.
class ChangeCount {
 public:
  ChangeCount() = default;
  ChangeCount(const ChangeCount& o) : n_(o.value()) {}
  ChangeCount& operator=(const ChangeCount& o) {
    n_.store(o.value(), std::memory_order_relaxed);
    return *this;
  }
  void bump() { n_.fetch_add(1, std::memory_order_relaxed); }
  [[nodiscard]] std::uint64_t value() const { return n_.load(std::memory_order_relaxed); }

 private:
  std::atomic<std::uint64_t> n_{0};
};

struct ClassInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // null for abstract or code-only classes
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  uint32_t hooks = 0;
  // Checks the values a scene gave a component as a whole ("" when they will do); a scene whose
  // values fail is refused, by `check` and by the game alike.
  std::function<std::string(const Component&)> validate;
  // Before/after-render steps run even while the component is switched off (its own enabled
  // state is then what it acts on, as a per-camera fog switch does).
  bool renderHooksWhenDisabled = false;
  // Components of this class added to an object or freed so far, in any engine: a list of them
  // kept between frames (the window's texts) is still whole, every one alive, while it stands.
  mutable ChangeCount madeOrFreed;

  [[nodiscard]] const MethodInfo* findMethod(NameId id) const {
    for (auto& m : methods)
      if (m.id == id) return &m;
    return nullptr;
  }
  [[nodiscard]] const MethodInfo* findMethod(std::string_view n) const { return findMethod(intern(n)); }
  [[nodiscard]] const FieldInfo* findField(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
};

// Classes creatable by name from scene files.
const ClassInfo* findClass(std::string_view name);
void registerClassName(ClassInfo& info);

namespace detail {
template <class T, class R, class... A>
constexpr bool overrides(R (T::*)(A...)) { return true; }
}  // namespace detail

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  // A field scene files may set; the field's type picks how its value is read.
  template <class C, class F>
  ClassBuilder& field(std::string name, F C::*member) {
    info_.fields.push_back({std::move(name), codecFor<F>(),
                            [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); }});
    return *this;
  }
  // What the values must be together for the component to work (see ClassInfo::validate).
  template <class C>
  ClassBuilder& validate(std::string (C::*fn)() const) {
    info_.validate = [fn](const Component& c) { return (static_cast<const T&>(c).*fn)(); };
    return *this;
  }
  // An enumeration field read by enumerator name or by value.
  template <class C, class E>
  ClassBuilder& field(std::string name, E C::*member, EnumTable table) {
    static_assert(std::is_enum_v<E>);
    info_.fields.push_back({std::move(name), enumCodec<E>(std::move(table)),
                            [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); }});
    return *this;
  }

  template <class C>
  ClassBuilder& method(std::string name, void (C::*fn)()) {
    return add(std::move(name), ArgKind::None,
               [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); });
  }
  template <class C>
  ClassBuilder& method(std::string name, void (C::*fn)(std::string)) {
    return add(std::move(name), ArgKind::String, [fn](Component& c, const MethodArg& a) {
      (static_cast<T&>(c).*fn)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : std::string());
    });
  }
  template <class C>
  ClassBuilder& method(std::string name, void (C::*fn)(const std::string&)) {
    return add(std::move(name), ArgKind::String, [fn](Component& c, const MethodArg& a) {
      static const std::string empty;
      (static_cast<T&>(c).*fn)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : empty);
    });
  }
  template <class C>
  ClassBuilder& method(std::string name, void (C::*fn)(float)) {
    return add(std::move(name), ArgKind::Float, [fn](Component& c, const MethodArg& a) {
      (static_cast<T&>(c).*fn)(number<float>(a));
    });
  }
  template <class C>
  ClassBuilder& method(std::string name, void (C::*fn)(int)) {
    return add(std::move(name), ArgKind::Int, [fn](Component& c, const MethodArg& a) {
      (static_cast<T&>(c).*fn)(number<int>(a));
    });
  }
  template <class C>
  ClassBuilder& method(std::string name, void (C::*fn)(bool)) {
    return add(std::move(name), ArgKind::Bool, [fn](Component& c, const MethodArg& a) {
      (static_cast<T&>(c).*fn)(std::holds_alternative<bool>(a) ? std::get<bool>(a) : number<int>(a) != 0);
    });
  }

  // See ClassInfo::renderHooksWhenDisabled.
  ClassBuilder& renderHooksWhenDisabled() {
    info_.renderHooksWhenDisabled = true;
    return *this;
  }

  // Fields and methods of a base class, described by the base itself.
  template <class Base>
  ClassBuilder& inherit() {
    ClassBuilder<Base> b(info_);
    Base::describe(b);
    return *this;
  }

 private:
  template <class N>
  static N number(const MethodArg& a) {
    if (auto* f = std::get_if<float>(&a)) return static_cast<N>(*f);
    if (auto* i = std::get_if<int>(&a)) return static_cast<N>(*i);
    if (auto* b = std::get_if<bool>(&a)) return static_cast<N>(*b);
    // Host messages and script lines carry their argument as text.
    if (auto* s = std::get_if<std::string>(&a)) {
      double d = 0;
      const auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), d);
      if (ec == std::errc() && end == s->data() + s->size()) return static_cast<N>(d);
    }
    return N{};
  }
  ClassBuilder& add(std::string name, ArgKind kind, std::function<void(Component&, const MethodArg&)> fn) {
    NameId id = intern(name);
    info_.methods.push_back({std::move(name), id, kind, std::move(fn)});
    return *this;
  }
  ClassInfo& info_;
};

template <class T>
concept Describable = requires(ClassBuilder<T>& b) { T::describe(b); };

std::string demangledName(const std::type_info& t);

// The description of T, built on first use.
template <class T>
ClassInfo& classInfo() {
  static ClassInfo info = [] {
    ClassInfo i;
    i.type = typeid(T);
    i.name = demangledName(typeid(T));
    if constexpr (Describable<T>) {
      ClassBuilder<T> b(i);
      T::describe(b);
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      i.create = [] { return std::unique_ptr<Component>(new T()); };
    i.hooks = T::template hookMask<T>();
    return i;
  }();
  return info;
}

template <class T>
bool registerClass(std::string_view name) {
  ClassInfo& i = classInfo<T>();
  if (auto colon = name.rfind("::"); colon != std::string_view::npos) name.remove_prefix(colon + 2);
  i.name = std::string(name);
  registerClassName(i);
  return true;
}

}  // namespace engine

#define OUTPOST_COMPONENT_CAT2(a, b) a##b
#define OUTPOST_COMPONENT_CAT(a, b) OUTPOST_COMPONENT_CAT2(a, b)
// Makes a component class creatable by its own name from scene files.
#define OUTPOST_COMPONENT(T) \
  [[maybe_unused]] static const bool OUTPOST_COMPONENT_CAT(registered_, __LINE__) = ::engine::registerClass<T>(#T);
// The same, under a name that differs from the C++ class name (a nested or namespaced class).
#define OUTPOST_COMPONENT_AS(T, NAME) \
  [[maybe_unused]] static const bool OUTPOST_COMPONENT_CAT(registered_, __LINE__) = ::engine::registerClass<T>(NAME);
