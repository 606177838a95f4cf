// The input script and the edges it drives: what "went down" and "went up" mean frame by frame,
// and every verb of the table doing what it says once its script is read.
#include "support/World.h"

#include "engine/input/Input.h"

#include <string>
#include <vector>

using testing_support::World;

namespace {

// One line per frame: held, went down, went up.
struct Edge {
  bool held, down, up;
  friend bool operator==(const Edge&, const Edge&) = default;
};
std::ostream& operator<<(std::ostream& os, const Edge& e) {
  return os << "{held " << e.held << ", down " << e.down << ", up " << e.up << "}";
}

}  // namespace

// A key held for several frames went down in its first frame only and up in the frame it was let
// go; in between it is only held. The same for named buttons and the mouse button.
TEST(InputScript, AHeldKeyButtonOrMouseWentDownForOneFrameAndUpForOne) {
  World w;
  auto& in = w.eng.input();
  ASSERT_EQ(in.loadScriptText("0 keydown Escape\n0 button Fire down\n0 mouse 10 10 down\n"
                              "4 keyup Escape\n4 button Fire up\n4 mouse 10 10 up\n",
                              "edges.txt"),
            "");
  const std::vector<Edge> wanted = {{true, true, false},  {true, false, false}, {true, false, false},
                                    {true, false, false}, {false, false, true}, {false, false, false}};
  for (size_t frame = 0; frame < wanted.size(); ++frame) {
    w.frames(1);
    EXPECT_EQ((Edge{in.getKey("Escape"), in.getKeyDown("Escape"), in.getKeyUp("Escape")}), wanted[frame])
        << "key, frame " << frame;
    EXPECT_EQ((Edge{in.getButton("Fire"), in.getButtonDown("Fire"), in.getButtonUp("Fire")}), wanted[frame])
        << "button, frame " << frame;
    EXPECT_EQ((Edge{in.mouseButton(), in.mouseButtonDown(), in.mouseButtonUp()}), wanted[frame])
        << "mouse, frame " << frame;
  }
}

// "key" taps: down and held in one frame, up in the next.
TEST(InputScript, ATappedKeyIsDownOneFrameAndUpTheNext) {
  World w;
  auto& in = w.eng.input();
  ASSERT_EQ(in.loadScriptText("1 key Escape\n", "tap.txt"), "");
  const std::vector<Edge> wanted = {{false, false, false}, {true, true, false}, {false, false, true}, {false, false, false}};
  for (size_t frame = 0; frame < wanted.size(); ++frame) {
    w.frames(1);
    EXPECT_EQ((Edge{in.getKey("Escape"), in.getKeyDown("Escape"), in.getKeyUp("Escape")}), wanted[frame])
        << "frame " << frame;
  }
}

// Every engine verb acts once read: one line each, and what the game then reads.
TEST(InputScript, EveryEngineVerbActsOnItsWords) {
  World w;
  auto& in = w.eng.input();
  ASSERT_EQ(in.loadScriptText("0 keydown Tab\n"
                              "0 axis Throttle 0.5\n"
                              "0 touch 3 began 30 40\n"
                              "0 click 960 540\n"
                              "0 mouse 5 6 down\n"
                              "0 message Nobody Ping\n"
                              "2 quit\n",
                              "all.txt"),
            "");
  w.frames(1);
  EXPECT_TRUE(in.getKey("Tab"));
  EXPECT_FLOAT_EQ(in.getAxisRaw("Throttle"), 0.5f);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touches()[0].fingerId, 3);
  EXPECT_EQ(in.touches()[0].position, glm::vec2(30, 40));
  ASSERT_EQ(in.clicks().size(), 1u);
  EXPECT_EQ(in.clicks()[0], glm::vec2(960, 540));
  EXPECT_EQ(in.mousePosition(), glm::vec2(5, 6));
  w.frames(1);  // the message is delivered between frames
  EXPECT_TRUE(w.log.has("message Ping for 'Nobody': no active object of that name"));
  EXPECT_FALSE(w.eng.quitRequested());
  w.frames(1);
  EXPECT_TRUE(w.eng.quitRequested());
}

// A line whose words do not fit its verb refuses the whole script with the line and the fault.
TEST(InputScript, WordsThatDoNotFitTheirVerbRefuseTheScript) {
  struct Case {
    const char* line;
    const char* fault;
  };
  const Case cases[] = {
      {"0 jump", "unknown verb 'jump'"},
      {"0 key", "'key' takes 1 argument(s)"},
      {"0 axis X fast", "axis value must be a number"},
      {"0 button Fire sideways", "button state is down or up"},
      {"0 touch 0 pressed 1 2", "touch FINGER began|moved|stationary|ended|cancelled X Y"},
      {"0 click 1 y", "click X Y"},
      {"0 mouse 1 2 held", "mouse X Y down|up"},
      {"0 message Target", "message OBJECT METHOD [ARG]"},
      {"0 quit now", "'quit' takes 0 argument(s)"},
  };
  World w;
  for (const Case& c : cases)
    EXPECT_EQ(w.eng.input().loadScriptText(std::string("# first\n") + c.line + "\n", "bad.txt"),
              std::string("bad.txt:2: ") + c.fault)
        << c.line;
}

// A verb added by a kit or program is in the same table: it parses and acts; a second verb of a
// name already there is refused and the first one kept.
TEST(InputScript, AnAddedVerbParsesAndActsAndCannotReplaceAnother) {
  static int taps = 0;
  engine::registerInputVerb("testtap", 1, [](engine::Engine&, const std::vector<std::string>& a) {
    taps += a[0] == "twice" ? 2 : 1;
  });
  World w;
  engine::registerInputVerb("key", 1, [](engine::Engine&, const std::vector<std::string>&) { taps = -100; });
  EXPECT_TRUE(w.log.hasSubstring("'key' is already there"));
  ASSERT_EQ(w.eng.input().loadScriptText("0 testtap twice\n1 key Escape\n", "added.txt"), "");
  w.frames(2);
  EXPECT_EQ(taps, 2);
  EXPECT_TRUE(w.eng.input().getKeyDown("Escape"));
  EXPECT_EQ(w.eng.input().loadScriptText("0 testtap\n", "added.txt"), "added.txt:1: 'testtap' takes 1 argument(s)");
}

// A script names only frames an int can hold: "+N" past the range would wrap and run at once.
// And only a regular file is a script (a directory would read as an empty one).
TEST(InputScript, FramesPastTheRangeAndFilesThatAreNoScriptAreRefused) {
  World w;
  auto& in = w.eng.input();
  const std::string past = in.loadScriptText("10 key A\n+2147483647 key B\n", "far.txt");
  EXPECT_NE(past.find("far.txt:2: '+2147483647' goes past the last frame a script can name"), std::string::npos) << past;
  EXPECT_EQ(in.loadScriptText("10 key A\n+2147483637 key B\n", "edge.txt"), "");
  const std::string dir = in.loadScript(OUTPOST_FIXTURES_DIR);
  EXPECT_NE(dir.find("is a directory"), std::string::npos) << dir;
}
