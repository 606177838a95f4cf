// The scene components two SDKs need on an object of their own, kept across scene loads:
// Chartboost's on "Chartboost", Leadbolt's on "AppTrackerAndroid". They carry no data; the
// SDKs' state is the running engine's (Simulation::sdk).
#pragma once

#include "engine/scene/Component.h"

namespace adnetworks {

class ChartboostSdk : public engine::Component {};

class LeadboltSdk : public engine::Component {};

}  // namespace adnetworks
