// An operation bound to a control in a scene file: a method of a component on some object,
// with its static argument if it has one. Resolved once, when the scene is built.
#pragma once

#include "engine/scene/ClassInfo.h"
#include "engine/scene/Handle.h"

namespace engine {

class Component;

struct BoundCall {
  Ref<Component> target;
  const MethodInfo* method = nullptr;
  MethodArg arg;
  // Runs the operation (isolated like every callback); false if the target is gone.
  bool operator()() const;
};

// Scene form: { target: "Path/To/Object" or "Path:ClassName", method: name, arg: value }.
std::string readBoundCall(const SceneValue& v, LoadContext& ctx, BoundCall& out);

template <>
inline FieldCodec codecFor<BoundCall>() {
  return {"bound call", [](const SceneValue& v, void* a, LoadContext& ctx) {
            return readBoundCall(v, ctx, *static_cast<BoundCall*>(a));
          }};
}

}  // namespace engine
