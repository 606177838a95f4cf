/*
 * Reads textures from scene values, either a bare name or a map with a name and a size. Both
 * codecs share one reader, and the icon codec adds a warning when a named icon has no size.
 */
#include "engine/render/Texture.h"

namespace engine {

namespace {

std::string readTexture(const SceneValue& v, Texture& out) {
  if (v.kind != SceneValue::Kind::Map) {
    Texture t;
    if (auto e = readString(v, t.name); !e.empty()) return "expected a texture name or {name, size: [w, h]}";
    out = std::move(t);
    return "";
  }
  // Filled aside and moved out only on success, so a bad key or size leaves the target as it was.
  Texture t;
  for (auto& [key, value] : v.map) {
    if (key == "name") {
      if (auto e = readString(value, t.name); !e.empty()) return "name: " + e;
    } else if (key == "size") {
      float wh[2] = {0, 0};
      if (auto e = readFloats(value, wh, 2, 2); !e.empty()) return "size: " + e;
      if (wh[0] < 0 || wh[1] < 0) return "size: expected two sizes of at least 0";
      // Fractions are cut off: 31.9 becomes 31, and 0.5 becomes 0.
      t.width = static_cast<int>(wh[0]);
      t.height = static_cast<int>(wh[1]);
    } else {
      return "unknown texture key '" + key + "' (name, size)";
    }
  }
  out = std::move(t);
  return "";
}

}  // namespace

FieldCodec Texture::sceneCodec() {
  return {"texture", [](const SceneValue& v, void* a, LoadContext&) { return readTexture(v, *static_cast<Texture*>(a)); }};
}

FieldCodec IconTexture::sceneCodec() {
  return {"icon texture", [](const SceneValue& v, void* a, LoadContext& ctx) {
            auto& out = *static_cast<IconTexture*>(a);
            std::string e = readTexture(v, out);
            // The warning does not fail the load, and a texture without a name is not warned
            // about.
            if (e.empty() && out && (out.width == 0 || out.height == 0))
              ctx.warn("icon '" + out.name + "' has no size and draws 0 x 0: give {name: " + out.name + ", size: [w, h]}");
            return e;
          }};
}

}  // namespace engine
