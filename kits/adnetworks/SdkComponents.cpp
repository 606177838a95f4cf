/*
 * Hands the two SDKs' scene components to OUTPOST_COMPONENT by unqualified name.
 */
#include "kits/adnetworks/SdkComponents.h"

using adnetworks::ChartboostSdk;
using adnetworks::LeadboltSdk;

OUTPOST_COMPONENT(ChartboostSdk)
OUTPOST_COMPONENT(LeadboltSdk)
