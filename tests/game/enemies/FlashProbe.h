// What the gun tests watch: a `FlashProbe` on the muzzle flash's template marks every flash
// copied in, the frame after its shot, once the gun has parented it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Each flash seen: the game time of its shot and its parent's name, in the order they came.
std::vector<std::pair<double, std::string>>& flashesSeen();

}  // namespace testing_support
