// Every entry of the platform log is one line, whatever text reaches it: a line break inside
// a host's exception text or a host-sent object name must not start a line that reads as an
// entry of its own.
#include "support/World.h"

#include "engine/core/HostMessages.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using testing_support::LogCapture;
using testing_support::World;

namespace {

struct Case {
  engine::LogLevel level;
  std::string text;
  std::string line;  // what the log shows, without its mark
};

// The tests' log is silent; these look at what a player's log shows.
struct Echo {
  Echo() { engine::log::setEcho(true); }
  ~Echo() { engine::log::setEcho(false); }
};

std::string captureOne(engine::LogLevel level, const std::string& text) {
  Echo echo;
  if (level == engine::LogLevel::Error) testing::internal::CaptureStderr();
  else testing::internal::CaptureStdout();
  engine::log::write(level, text);
  return level == engine::LogLevel::Error ? testing::internal::GetCapturedStderr()
                                          : testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(PlatformLog, EachEntryIsOneLineWithItsBreaksShownAsEscapes) {
  const Case cases[] = {
      {engine::LogLevel::Info, "Mission Completed", "Mission Completed"},
      {engine::LogLevel::Info, "成功", "成功"},
      {engine::LogLevel::Warning, "a\nwarning: forged", "a\\nwarning: forged"},
      {engine::LogLevel::Error, "host call failed (java.lang.RuntimeException: x\r\n\tat Host.chaping)",
       "host call failed (java.lang.RuntimeException: x\\r\\n\tat Host.chaping)"},
      {engine::LogLevel::Error, std::string("nul\0bell\a del\x7f", 14), "nul\\x00bell\\x07 del\\x7f"},
      {engine::LogLevel::Info, "ends with a break\n", "ends with a break\\n"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    const std::string out = captureOne(c.level, c.text);
    const std::string mark = c.level == engine::LogLevel::Warning ? "warning: "
                             : c.level == engine::LogLevel::Error ? "error: "
                                                                  : "";
    EXPECT_EQ(out, mark + c.line + "\n") << c.line;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.line;
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], c.line) << "a sink sees the line the log shows";
  }
}

TEST(PlatformLog, AHostMessageForAMissingObjectIsOneWarningLine) {
  World w;
  LogCapture log;
  engine::postHostMessage("Ghost\nerror: forged", "AdSuccessCallBack", "1");
  Echo echo;
  testing::internal::CaptureStdout();
  w.frames(1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "warning: message AdSuccessCallBack for 'Ghost\\nerror: forged': no active object of that name\n");
  EXPECT_TRUE(log.has("message AdSuccessCallBack for 'Ghost\\nerror: forged': no active object of that name"));
}
