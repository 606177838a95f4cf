/*
 * Registers the scene fields of lights and of the sky, so scene files can set them by name.
 */
#include "engine/render/Light.h"

#include "engine/scene/ClassInfo.h"

namespace engine {

void Light::describe(ClassBuilder<Light>& c) {
  // Scene files give the kind by name; the numbers must match the values of Light::Type.
  c.field("kind", &Light::kind, {{"Directional", 0}, {"Spot", 1}, {"Point", 2}})
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range)
      .field("spotAngle", &Light::spotAngle)
      .field("shadows", &Light::shadows);
}

void Sky::describe(ClassBuilder<Sky>& c) {
  c.field("top", &Sky::top)
      .field("horizon", &Sky::horizon)
      .field("ground", &Sky::ground)
      .field("clouds", &Sky::clouds)
      .field("sunSize", &Sky::sunSize);
}

OUTPOST_COMPONENT(Light)
OUTPOST_COMPONENT(Sky)

}  // namespace engine
