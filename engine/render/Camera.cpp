/*
 * Keeps the list of enabled cameras and runs the render step over it. Enabling a camera adds it to
 * the renderer and disabling removes it. Each frame copies that list, sorts the copy by depth and,
 * for each camera still alive, runs the pre-render hooks, records the render and runs the
 * post-render hooks.
 */
#include "engine/render/Camera.h"

#include "engine/scene/Callback.h"
#include "engine/scene/Engine.h"

#include <algorithm>
#include <vector>

namespace engine {

void Camera::describe(ClassBuilder<Camera>& c) {
  c.field("fieldOfView", &Camera::fieldOfView)
      .field("depth", &Camera::depth)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("targetTexture", &Camera::targetTexture);
}

void Camera::engineEnable() { engine().renderer().add(*this); }
void Camera::engineDisable() { engine().renderer().remove(*this); }

void Renderer::add(Camera& c) {
  // A camera listed twice would render twice a frame.
  if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.emplace_back(&c);
}
void Renderer::remove(Camera& c) {
  std::erase_if(cameras_, [&c](const Ref<Camera>& r) { return !r || r == &c; });
}

Camera* Camera::main(Engine& engine) {
  // The first match in object order wins. A tagged object whose camera is missing or disabled does
  // not end the search.
  for (auto& o : engine.objects())
    if (o->activeInHierarchy() && o->tag == "MainCamera")
      if (Camera* c = o->getComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
  return nullptr;
}

void Renderer::renderFrame() {
  std::erase_if(cameras_, [](const Ref<Camera>& r) { return !r; });  // none, while cameras unregister themselves
  // Hooks may enable or disable cameras, which changes cameras_, so the loop below walks this
  // copy. A camera enabled by a hook waits for the next frame.
  order_ = cameras_;
  // Insertion sort: stable, in place, and the list is a handful of cameras (stable_sort
  // would take a temporary buffer every frame).
  for (size_t i = 1; i < order_.size(); ++i)
    for (size_t j = i; j > 0 && order_[j]->depth < order_[j - 1]->depth; --j) std::swap(order_[j], order_[j - 1]);
  frame_.clear();
  for (const Ref<Camera>& ref : order_) {
    Camera* cam = ref.get();
    if (!cam) continue;
    auto hooks = [&](bool before) {
      auto& comps = cam->object().components();
      for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        const ClassInfo& info = c->classInfo();
        // A class with renderHooksWhenDisabled set gets its hooks even while disabled, but not
        // once destroyed.
        if (!c->isActiveAndEnabled() && !(info.renderHooksWhenDisabled && !c->isDestroyed())) continue;
        const uint32_t h = info.hooks;
        if (before && (h & HookPreRender)) runCallback(*c, "onPreRender", [&] { c->onPreRender(*cam); });
        if (!before && (h & HookPostRender)) runCallback(*c, "onPostRender", [&] { c->onPostRender(*cam); });
        // A hook may destroy this camera, so the reference is tested before its component list is
        // touched again.
        if (!ref) return;
      }
    };
    hooks(true);
    if (!ref) continue;
    // Recorded between the two hook runs, so it holds the fog a pre-render hook set, even if a
    // post-render hook puts it back.
    frame_.push_back({cam->object().name, settings.fog, cam->fieldOfView, cam->targetTexture});
    hooks(false);
  }
}

OUTPOST_COMPONENT(Camera)

}  // namespace engine
