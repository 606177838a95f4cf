// Mesh renderers and their materials. A material is a named set of colour properties (the
// shader's "_TintColor" and the like); each renderer holds its own copies, so changing a colour
// on one renderer never changes another. Headless runs keep the values; the desktop front end
// draws with them.
//
//   - type: MeshRenderer
//     mesh: MuzzleFlashQuad
//     materials: [FlashAdditive]      # material names, in sub-mesh order
//     tintColor: [1, 0.8, 0.4, 0.9]   # the starting "_TintColor" of every material
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Material {
  struct Property {
    std::string name;
    Color value;
  };
  std::string name;
  std::vector<Property> colors;

  Material() = default;
  explicit Material(std::string n) : name(std::move(n)) {}
  [[nodiscard]] bool hasColor(std::string_view property) const;
  // A property the material lacks reads as (0, 0, 0, 0).
  [[nodiscard]] Color getColor(std::string_view property) const;
  void setColor(std::string_view property, const Color& value);  // adds the property if new
};

inline constexpr std::string_view kTintColor = "_TintColor";

class MeshRenderer final : public Component {
 public:
  std::string mesh;                        // mesh asset name (drawn by the desktop front end)
  std::vector<std::string> materialNames;  // scene field "materials"
  Color tintColor{0.5f, 0.5f, 0.5f, 0.5f};  // starting "_TintColor" of each material
  static void describe(ClassBuilder<MeshRenderer>& c);


  // The first material (made empty if the renderer has none).
  [[nodiscard]] Material& material();
  [[nodiscard]] const std::vector<Material>& materials() const { return materials_; }
  [[nodiscard]] std::vector<Material>& materials() { return materials_; }
  // Replaces the whole material array (copies are taken).
  void setMaterials(const std::vector<Material>& list);

 private:
  void engineAwake() override;
  void build();
  std::vector<Material> materials_;
  bool built_ = false;
};

}  // namespace engine
