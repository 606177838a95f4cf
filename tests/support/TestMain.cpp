#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  engine::log::setEcho(false);  // tests read the log through sinks
  return RUN_ALL_TESTS();
}
