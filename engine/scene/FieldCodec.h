// How a scene file's value becomes a field of a given C++ type.
#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/SceneValue.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class SceneObject;
class Component;
class Template;

using Color = glm::vec4;

// A screen rectangle: x, y of a corner and the size, in the units its user states (pixels or
// screen fractions). Scene files write [x, y, width, height].
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  [[nodiscard]] bool contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

// A reference to an object template (a copyable description of objects) by name.
struct TemplateRef {
  const Template* ptr = nullptr;
  explicit operator bool() const { return ptr != nullptr; }
  const Template* operator->() const { return ptr; }
};

// What a field reader may look up while a scene or a template copy is built.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // An object by path: "A/B/C" from the scene's roots, or from the root of a template copy.
  virtual SceneObject* findObject(std::string_view path) = 0;
  virtual const Template* findTemplate(std::string_view name) = 0;
  // Something that loads but will not look or work as meant (the value's place is added).
  virtual void warn(const std::string& what) { (void)what; }
};

// Reads `value` into the field at `address`; returns "" on success, else what is wrong.
using FieldReader = std::function<std::string(const SceneValue& value, void* address, LoadContext& ctx)>;

struct FieldCodec {
  std::string typeName;  // for messages: "float", "object reference", ...
  FieldReader read;
};

using EnumTable = std::vector<std::pair<std::string, int>>;

// Readers of the basic types (defined in FieldCodec.cpp).
std::string readBool(const SceneValue& v, bool& out);
std::string readInt(const SceneValue& v, int& out);
std::string readFloat(const SceneValue& v, double& out);
std::string readString(const SceneValue& v, std::string& out);
std::string readFloats(const SceneValue& v, float* out, int minCount, int maxCount);
std::string readColor(const SceneValue& v, Color& out);
std::string readEuler(const SceneValue& v, glm::quat& out);
std::string readEnum(const SceneValue& v, const EnumTable& table, int& out);
std::string readObjectRef(const SceneValue& v, LoadContext& ctx, SceneObject*& out);
// The first component on `obj` (path "A/B" or "A/B:ClassName") that `accepts` takes.
std::string readComponentRef(const SceneValue& v, LoadContext& ctx, bool (*accepts)(Component*),
                             Component*& out);

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using type = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using type = T; };

template <class E>
FieldCodec enumCodec(EnumTable table) {
  return {"enumeration", [table = std::move(table)](const SceneValue& v, void* a, LoadContext&) {
            int n = 0;
            std::string err = readEnum(v, table, n);
            if (err.empty()) *static_cast<E*>(a) = static_cast<E>(n);
            return err;
          }};
}

template <class F>
FieldCodec codecFor() {
  if constexpr (std::is_same_v<F, bool>) {
    return {"bool", [](const SceneValue& v, void* a, LoadContext&) { return readBool(v, *static_cast<bool*>(a)); }};
  } else if constexpr (std::is_same_v<F, int>) {
    return {"int", [](const SceneValue& v, void* a, LoadContext&) { return readInt(v, *static_cast<int*>(a)); }};
  } else if constexpr (std::is_floating_point_v<F>) {
    return {"number", [](const SceneValue& v, void* a, LoadContext&) {
              double d = 0;
              std::string e = readFloat(v, d);
              if (e.empty()) *static_cast<F*>(a) = static_cast<F>(d);
              return e;
            }};
  } else if constexpr (std::is_same_v<F, std::string>) {
    return {"string", [](const SceneValue& v, void* a, LoadContext&) { return readString(v, *static_cast<std::string*>(a)); }};
  } else if constexpr (std::is_same_v<F, glm::vec2>) {
    return {"vector2", [](const SceneValue& v, void* a, LoadContext&) { return readFloats(v, &static_cast<glm::vec2*>(a)->x, 2, 2); }};
  } else if constexpr (std::is_same_v<F, glm::vec3>) {
    return {"vector3", [](const SceneValue& v, void* a, LoadContext&) { return readFloats(v, &static_cast<glm::vec3*>(a)->x, 3, 3); }};
  } else if constexpr (std::is_same_v<F, glm::vec4>) {
    return {"colour", [](const SceneValue& v, void* a, LoadContext&) { return readColor(v, *static_cast<Color*>(a)); }};
  } else if constexpr (std::is_same_v<F, Rect>) {
    return {"rectangle", [](const SceneValue& v, void* a, LoadContext&) { return readFloats(v, &static_cast<Rect*>(a)->x, 4, 4); }};
  } else if constexpr (std::is_same_v<F, glm::quat>) {
    return {"rotation", [](const SceneValue& v, void* a, LoadContext&) { return readEuler(v, *static_cast<glm::quat*>(a)); }};
  } else if constexpr (std::is_same_v<F, TemplateRef>) {
    return {"template", [](const SceneValue& v, void* a, LoadContext& ctx) -> std::string {
              std::string name;
              if (auto e = readString(v, name); !e.empty()) return e;
              auto& out = *static_cast<TemplateRef*>(a);
              if (name.empty()) { out.ptr = nullptr; return ""; }
              out.ptr = ctx.findTemplate(name);
              return out.ptr ? "" : "no object template named '" + name + "'";
            }};
  } else if constexpr (std::is_same_v<F, Ref<SceneObject>>) {
    return {"object reference", [](const SceneValue& v, void* a, LoadContext& ctx) {
              SceneObject* o = nullptr;
              std::string e = readObjectRef(v, ctx, o);
              if (e.empty()) *static_cast<Ref<SceneObject>*>(a) = Ref<SceneObject>(o);
              return e;
            }};
  } else if constexpr (IsRef<F>::value) {
    using C = typename IsRef<F>::type;
    return {"component reference", [](const SceneValue& v, void* a, LoadContext& ctx) {
              Component* c = nullptr;
              std::string e = readComponentRef(v, ctx, [](Component* x) { return dynamic_cast<C*>(x) != nullptr; }, c);
              if (e.empty()) *static_cast<Ref<C>*>(a) = Ref<C>(dynamic_cast<C*>(c));
              return e;
            }};
  } else if constexpr (IsVector<F>::value) {
    using E = typename IsVector<F>::type;
    FieldCodec inner = codecFor<E>();
    return {"list of " + inner.typeName, [inner](const SceneValue& v, void* a, LoadContext& ctx) -> std::string {
              auto& out = *static_cast<F*>(a);
              if (v.kind == SceneValue::Kind::Null) { out.clear(); return ""; }
              if (v.kind != SceneValue::Kind::List) return "expected a list of " + inner.typeName;
              F result(v.items.size());
              for (size_t i = 0; i < v.items.size(); ++i) {
                E tmp{};
                if (auto e = inner.read(v.items[i], &tmp, ctx); !e.empty())
                  return "item " + std::to_string(i) + ": " + e;
                result[i] = std::move(tmp);
              }
              out = std::move(result);
              return "";
            }};
  } else if constexpr (requires { { F::sceneCodec() } -> std::same_as<FieldCodec>; }) {
    return F::sceneCodec();  // value types of other engine modules (textures, ...) read themselves
  } else {
    static_assert(sizeof(F) == 0, "this field type cannot be set from a scene file");
  }
}

}  // namespace engine
