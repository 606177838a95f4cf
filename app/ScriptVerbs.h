// Input-script verbs of the program itself, beyond the engine's and the kits': what a tester's
// hand does besides touching the game (the monkey run records them, so a replay repeats them).
//   scene NAME     loads that scene of the build list at once, at normal speed (a tester jumping ahead)
//   ads PRESETS    sets how the simulated ad networks answer from now on (an --ads preset list)
//   adclose        the player closes the ad on top of the screen
//   adclick        the player clicks the ad on top of the screen
#pragma once

namespace outpost::app {

// Registers the verbs (once; later calls do nothing).
void registerScriptVerbs();

}  // namespace outpost::app
