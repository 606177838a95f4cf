// The jni back end against a real Java VM: calls reach the Java host once, failures become our
// error with nothing pending in Java, the host's callbacks come back between frames, and no
// local reference is kept.
#ifdef OUTPOST_HAS_JNI
#include "support/TestJvm.h"
#include "support/World.h"

#include <thread>

using namespace testing_support;
using engine::HostValue;

namespace {

std::vector<HostValue> noArgs;

// Receives the reward message on a scene object and records its text and thread. describe()
// registers the method by name, which is how a message finds it.
class RewardInbox : public engine::Component {
 public:
  static void describe(engine::ClassBuilder<RewardInbox>& c) {
    c.method("AdSuccessCallBack", &RewardInbox::AdSuccessCallBack);
  }
  void AdSuccessCallBack(const std::string& s) {
    got.push_back(s);
    // Once false it stays false, so a single delivery on another thread is still seen at the end
    // of the test.
    onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
  }
  std::vector<std::string> got;
  std::thread::id mainThread = std::this_thread::get_id();
  bool onMainThread = true;
};

}  // namespace

// Counts are compared before and after the call, so calls made earlier on the Java side do not
// matter. "chaping" and "ChaPing" differ only in case and must reach separate methods.
TEST(JniHost, EveryHostMethodIsCalledExactlyOnce) {
  auto host = testJvmHost();
  setActivity(desktopActivity());
  for (const char* m : {"chaping", "ChaPing", "KeFu", "MoreGame", "Hide", "QuitGame"}) {
    const int before = timesAsked(std::string(m) + "()");
    host->call(m, noArgs);
    EXPECT_EQ(timesAsked(std::string(m) + "()"), before + 1) << m;
  }
  EXPECT_EQ(host->name(), "jvm");
}

TEST(JniHost, ArgumentsOfEachTypeArriveAndAnyResultIsDropped) {
  auto host = testJvmHost();
  jobject probe = newProbe();
  setActivity(probe);
  // The explicit length carries the string through the NUL; built from a plain C string it would
  // end before it.
  const std::string text = std::string("h\xC3\xA9llo \xF0\x9F\x98\x80 a\0b", 14);  // é, an emoji, a NUL
  std::vector<HostValue> all{text, 7, 2.5f, true};
  host->call("take", all);
  EXPECT_EQ(probeLast(probe), text + "|7|2.5|true");
  std::vector<HostValue> one{std::string("\xFF" "x")};  // not UTF-8: the bad byte is replaced
  host->call("take", one);
  EXPECT_EQ(probeLast(probe), "\xEF\xBF\xBDx");
  // Methods that return something are found too; what they return is dropped.
  host->call("count", noArgs);
  std::vector<HostValue> echo{std::string("back")};
  host->call("echo", echo);
  // Two calls of take, one of count and one of echo.
  EXPECT_EQ(probeCalls(probe), 4);
  EXPECT_EQ(probeLast(probe), "back");
  setActivity(desktopActivity());
}

TEST(JniHost, AFailedCallThrowsOurErrorAndLeavesNothingPendingInJava) {
  // Remembers how much the VM has already said, so the check at the end sees only what this test
  // caused.
  const size_t mark = engine::jni::vmDiagnostics().size();
  jobject probe = newProbe();
  struct Case {
    jobject activity;  // null: no host activity
    const char* method;
    std::vector<HostValue> args;
    const char* error;
  };
  // Lookup goes by name and argument types together: chaping exists without arguments, yet
  // chaping(int) is not found. The parentheses in the last case make 13 copies of the value 1, one
  // over the limit of 12; braces would make a list of two values.
  const std::vector<Case> cases{
      {desktopActivity(), "NoSuchMethod", {}, "the host activity has no method NoSuchMethod()"},
      {desktopActivity(), "chaping", {1}, "the host activity has no method chaping(int)"},
      {desktopActivity(), "GameVideo1", {1.5f}, "the host activity has no method GameVideo1(float)"},
      {probe, "fail", {}, "host method fail() failed (java.lang.IllegalStateException: probe failure)"},
      {probe, "shared", {}, "the host activity has no method shared()"},  // static: not the activity's
      {nullptr, "chaping", {}, "no host activity"},
      {desktopActivity(), "a.b", {}, "'a.b' is not a Java method name"},
      {desktopActivity(), "", {}, "'' is not a Java method name"},
      {desktopActivity(), "chaping", std::vector<HostValue>(13, 1), "host call chaping has more than 12 arguments"},
  };
  auto host = testJvmHost();
  for (auto& c : cases) {
    setActivity(c.activity);
    try {
      host->call(c.method, c.args);
      ADD_FAILURE() << c.method << ": no error";
    } catch (const engine::HostCallError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
    // A Java exception left pending would make most later JNI calls on this thread invalid, so
    // each failure has to be cleared before our error is thrown.
    EXPECT_FALSE(testEnv().ExceptionCheck()) << c.method;
  }
  // The static method shared() is also tried on this probe and must be refused without running.
  EXPECT_EQ(probeCalls(probe), 1) << "only fail() ran";

  // A bridge class or field that is not there fails the same way.
  setActivity(desktopActivity());
  for (auto [cls, field, error] :
       {std::tuple{"no/such/Bridge", "currentActivity",
                   "no host bridge class no/such/Bridge (java.lang.NoClassDefFoundError: no/such/Bridge)"},
        std::tuple{"outpost/host/ActivityBridge", "activity",
                   "the host bridge class has no field activity (java.lang.NoSuchFieldError: activity)"}}) {
    // Making the host with wrong names must not throw, as this line is outside the expectation;
    // the fault appears at the first call.
    auto other = engine::makeJniHost(testJvm(), {cls, field, "Ljava/lang/Object;"});
    // The inner catch checks the text, then rethrows so that EXPECT_THROW can check the type.
    EXPECT_THROW(
        try { other->call("chaping", noArgs); } catch (const engine::HostCallError& e) {
          EXPECT_EQ(std::string(e.what()), error);
          throw;
        },
        engine::HostCallError);
    EXPECT_FALSE(testEnv().ExceptionCheck());
  }
  EXPECT_EQ(vmSaidSince(mark), "") << "-Xcheck:jni is quiet";
}

// The same host attaches after an activity appears, so a failed attach must not be remembered.
TEST(JniHost, AttachKeepsTheActivityAndFailsWithoutOne) {
  auto host = testJvmHost();
  setActivity(nullptr);
  EXPECT_THROW(host->attach(), engine::HostCallError);
  setActivity(desktopActivity());
  EXPECT_NO_THROW(host->attach());
  EXPECT_FALSE(testEnv().ExceptionCheck());
}

// Each round goes out through engine::host(), so the jvm host has to be installed first. The
// answer comes back as a message, which must find both the object's name and the method that
// RewardInbox registers.
TEST(JniHost, TheRewardComesBackAsAMessageDeliveredBetweenFrames) {
  World w;
  engine::setHost(testJvmHost());
  setActivity(desktopActivity());
  auto& inbox = w.eng.createObject("AndroidObj").addComponent<RewardInbox>();
  // Junk from the host is handed over as it is; making sense of it is the receiver's job.
  const std::vector<std::string> texts{"1", "abc", "", " 1 ", "-7", "\xE2\x98\x83\xF0\x9F\x98\x80", "99999999999"};
  for (auto& t : texts) {
    const int before = timesAsked("GameVideo1(" + t + ")");
    std::vector<HostValue> arg{t};
    engine::host().call("GameVideo1", arg);
    EXPECT_EQ(timesAsked("GameVideo1(" + t + ")"), before + 1);
    // The callback need not have arrived when call() returns, so the test waits for it. It stops
    // here on a timeout, since the checks below depend on the message.
    ASSERT_TRUE(waitForHostMessages(1)) << "the host called back within 10 s";
    // Having arrived is not being delivered: the inbox stays empty until a frame runs, which keeps
    // game code on the engine's thread.
    EXPECT_TRUE(inbox.got.empty()) << "it waits for the next frame";
    w.frames(1);
    ASSERT_EQ(inbox.got.size(), 1u);
    EXPECT_EQ(inbox.got[0], t);
    // Emptied so that the next round again expects exactly one entry, which would expose a
    // duplicate delivery.
    inbox.got.clear();
  }
  EXPECT_TRUE(inbox.onMainThread);
}

// Mixes successful calls, changing signatures, Java exceptions and failed lookups, since each path
// makes local references of its own to release.
TEST(JniHost, NoLocalReferenceIsKeptOver100000Calls) {
  auto host = testJvmHost();
  jobject probe = newProbe();
  const size_t mark = engine::jni::vmDiagnostics().size();
  std::vector<HostValue> all{std::string("x"), 1, 1.0f, false};
  std::vector<HostValue> echo{std::string("y")};
  int failures = 0;
  for (int i = 0; i < 100000; ++i) {
    // Cases 2 and 3 set no activity and rely on the probe left by case 1, so the order of the
    // cases matters.
    switch (i % 4) {
      case 0: setActivity(desktopActivity()); host->call("chaping", noArgs); break;
      case 1: setActivity(probe); host->call("take", all); break;
      case 2: host->call(i % 64 == 2 ? "echo" : "take", echo); break;  // the slower lookup now and then
      default:
        try {
          // Both names throw: "fail" raises a Java exception, while "missing" is not found. Every
          // fourth pass therefore counts as a failure, 100000 / 4 = 25000.
          host->call(i % 64 == 3 ? "fail" : "missing", noArgs);
        } catch (const engine::HostCallError&) {
          ++failures;
        }
    }
  }
  EXPECT_EQ(failures, 25000);
  setActivity(desktopActivity());
  EXPECT_EQ(vmSaidSince(mark), "") << "-Xcheck:jni is quiet: no local references left behind";
}

// The check above would see a leak: -Xcheck:jni warns once live local references pass what the
// thread may hold.
TEST(JniHost, TheLeakCheckSeesALeak) {
  JNIEnv& e = testEnv();
  const size_t mark = engine::jni::vmDiagnostics().size();
  std::vector<jobject> leaked;
  leaked.reserve(64);
  // All 64 references are alive together, well over the 16 that JNI guarantees a native thread
  // without asking for more.
  for (int i = 0; i < 64; ++i) leaked.push_back(e.NewStringUTF("leak"));
  // Released before the check so that later tests do not start with them; the warning was already
  // given while they were being made.
  for (jobject o : leaked) e.DeleteLocalRef(o);
  EXPECT_NE(vmSaidSince(mark).find("JNI local refs"), std::string::npos) << vmSaidSince(mark);
}

// Invalid input is replaced by U+FFFD rather than refused, in both directions. A valid emoji is
// two UTF-16 units but four UTF-8 bytes, so lengths change on the way.
TEST(JniHost, TextCrossesTheBoundaryExactly) {
  struct Case {
    std::u16string java;
    std::string utf8;
  };
  for (auto& c : std::vector<Case>{{u"", ""},
                                   {u"abc", "abc"},
                                   {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
                                   {u"\u6B64\u59D4\u6258", "\xE6\xAD\xA4\xE5\xA7\x94\xE6\x89\x98"},
                                   {u"\U0001F600", "\xF0\x9F\x98\x80"},
                                   {u"x\xD800y", "x\xEF\xBF\xBDy"}}) {  // a lone half of a pair
    std::string out;
    engine::jni::utf16ToUtf8(c.java, out);
    EXPECT_EQ(out, c.utf8);
  }
  // In the first three cases each bad byte becomes its own U+FFFD, so the two bytes of the
  // overlong form give two and the three of the encoded surrogate give three.
  for (auto [in, out] : std::vector<std::pair<std::string, std::u16string>>{
           {"\xC0\xAF", u"\uFFFD\uFFFD"},        // overlong
           {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
           {"\xE6\xAD", u"\uFFFD\uFFFD"},         // cut short
           {"\xF0\x9F\x98\x80", u"\U0001F600"}}) {
    std::u16string wide;
    engine::jni::utf8ToUtf16(in, wide);
    EXPECT_EQ(wide, out);
  }
}

#endif
