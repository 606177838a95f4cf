// Lights and the sky of a place: scene data the desktop window lights the world with. Headless
// runs keep the values and draw nothing.
//
//   - name: Sun                       # a directional light shines along its object's forward (+z)
//     rotation: [40, -30, 0]
//     components:
//       - {type: Light, kind: Directional, color: [1, 0.92, 0.8, 1], intensity: 1.1, shadows: true}
//       - {type: Sky, top: [0.25, 0.45, 0.8, 1], horizon: [0.7, 0.8, 0.9, 1], ground: [0.35, 0.3, 0.22, 1],
//          clouds: 0.4}
//
// A spot light (the player's flashlight) shines along its object's forward within `spotAngle`
// degrees and `range` metres; a point light lights all round within `range`.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

class Light final : public Component {
 public:
  enum class Type : int { Directional = 0, Spot = 1, Point = 2 };
  Type kind = Type::Point;  // scene field "kind" ("type" names the component)
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 10;      // metres (spot and point lights)
  float spotAngle = 40;  // degrees, the whole cone (spot lights)
  bool shadows = false;  // the sun casts shadows when set
  static void describe(ClassBuilder<Light>& c);
};

// The sky's colours from the zenith down to the horizon, the ground's colour (what lights
// surfaces from below), and how cloudy it is (0 clear .. 1 overcast). The fog takes the
// horizon's colour, so the distance melts into the sky.
class Sky final : public Component {
 public:
  Color top{0.30f, 0.50f, 0.82f, 1};
  Color horizon{0.72f, 0.80f, 0.88f, 1};
  Color ground{0.36f, 0.33f, 0.26f, 1};
  float clouds = 0.35f;
  float sunSize = 1;  // the sun disc's size (0: no disc, for a night)
  static void describe(ClassBuilder<Sky>& c);
};

}  // namespace engine
