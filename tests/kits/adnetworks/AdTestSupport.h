// Shared fixture for the ad-network kit tests: an engine per test, whose simulated back end
// starts fresh; frame pumping and a view of the platform log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "kits/adnetworks/Simulation.h"
#include "support/FreshEngine.h"

namespace adtest {

class AdKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sink_ = engine::log::addSink([this](engine::LogLevel level, std::string_view text) {
      logLines.push_back((level == engine::LogLevel::Error ? "error: " : level == engine::LogLevel::Warning ? "warning: " : "") +
                         std::string(text));
    });
  }
  void TearDown() override { engine::log::removeSink(sink_); }

  void restart() { world_.restart(); }  // networks as in a new process, for a table's next row

  static adnetworks::Simulation& sim() { return adnetworks::Simulation::get(); }
  static void pump(int frames = 1) {
    for (int i = 0; i < frames; ++i) sim().pump();
  }
  // Every network fills after `ready` frames and shows ads for `close` frames.
  static void timing(int ready, int close) {
    adnetworks::Backend b;
    b.readyAfterFrames = ready;
    b.closeAfterFrames = close;
    sim().setAll(b);
  }

  std::vector<std::string> events;  // what the SDK callbacks reported, in order
  std::vector<std::string> logLines;

 private:
  testing_support::FreshEngine world_;
  int sink_ = 0;
};

}  // namespace adtest
