/*
 * Binds a scene entry to a component's method, then calls it on demand. Reading finds the object
 * by path, picks the component, and converts the argument to the type the method declares, so a
 * call only has to check that its target is still there.
 */
#include "engine/scene/BoundCall.h"

#include "engine/scene/Callback.h"
#include "engine/scene/SceneObject.h"

namespace engine {

bool BoundCall::operator()() const {
  Component* c = target.get();
  if (!c || !method) return false;
  // An exception from the method is caught and logged inside runCallback, so the result is true
  // even when the method fails.
  runCallback(*c, method->name, [&] { method->call(*c, arg); });
  return true;
}

std::string readBoundCall(const SceneValue& v, LoadContext& ctx, BoundCall& out) {
  if (v.kind != SceneValue::Kind::Map) return "expected {target: PATH, method: NAME, arg: VALUE}";
  std::string path, method;
  if (const SceneValue* t = v.get("target")) readString(*t, path);
  if (const SceneValue* m = v.get("method")) readString(*m, method);
  if (path.empty() || method.empty()) return "a bound call needs a target and a method";
  std::string cls;
  // Splits at the last colon: "HUD/Menu:Shop" gives the path "HUD/Menu" and the class "Shop".
  if (auto colon = path.rfind(':'); colon != std::string::npos) {
    cls = path.substr(colon + 1);
    path.resize(colon);
  }
  SceneObject* obj = ctx.findObject(path);
  if (!obj) return "no object at path '" + path + "'";
  const NameId id = intern(method);
  for (auto& c : obj->components()) {
    // Without a class name, the first component that has the method is taken.
    if (!cls.empty() && c->className() != cls) continue;
    const MethodInfo* m = c->classInfo().findMethod(id);
    if (!m) continue;
    // Filled before the argument is checked, so the returned string, not the target, tells whether
    // the binding succeeded.
    out.target = Ref<Component>(c.get());
    out.method = m;
    out.arg = std::monostate{};
    const SceneValue* a = v.get("arg");
    if (m->arg != ArgKind::None && !a) return "method '" + method + "' takes an argument";
    if (m->arg == ArgKind::None && a) return "method '" + method + "' takes no argument";
    std::string err;
    switch (m->arg) {
      case ArgKind::String: { std::string s; err = readString(*a, s); out.arg = s; break; }
      case ArgKind::Float: { double d = 0; err = readFloat(*a, d); out.arg = static_cast<float>(d); break; }
      case ArgKind::Int: { int n = 0; err = readInt(*a, n); out.arg = n; break; }
      case ArgKind::Bool: { bool b = false; err = readBool(*a, b); out.arg = b; break; }
      case ArgKind::None: break;
    }
    return err.empty() ? "" : "argument of '" + method + "': " + err;
  }
  return "no component on '" + path + "'" + (cls.empty() ? "" : " named " + cls) + " has a method '" + method + "'";
}

}  // namespace engine
