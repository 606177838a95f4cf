// Messages from host threads wait for the main thread and arrive between frames, in order.
#include "support/World.h"

#include "engine/core/HostMessages.h"

#include <thread>

using testing_support::World;

namespace {

class HostInbox : public engine::Component {
 public:
  // The registered name must equal the method name in the posted messages, since delivery finds
  // the handler by that text.
  static void describe(engine::ClassBuilder<HostInbox>& c) { c.method("AdSuccessCallBack", &HostInbox::AdSuccessCallBack); }
  void AdSuccessCallBack(const std::string& s) {
    got.push_back(s);
    threads.push_back(std::this_thread::get_id());
    updatesBefore.push_back(updates);
    // Posting from inside the handler tests that a delivery in progress does not pick up messages
    // added during it.
    if (s == "again") engine::postHostMessage("AndroidObj", "AdSuccessCallBack", "later");
  }
  void update() override { ++updates; }
  // The three vectors grow together, so one index describes the same delivery in each.
  std::vector<std::string> got;
  std::vector<std::thread::id> threads;
  std::vector<int> updatesBefore;  // per-frame steps run before each delivery
  int updates = 0;
};

}  // namespace

TEST(HostMessages, PostedFromManyThreadsEachArrivesOnceInOrderOnTheMainThread) {
  World w;
  auto& inbox = w.eng.createObject("AndroidObj").addComponent<HostInbox>();
  constexpr int kThreads = 4, kEach = 500;
  std::vector<std::thread> hosts;
  hosts.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t)
    hosts.emplace_back([t] {
      // The number carries both sender and position: thread 2's message 6 is sent as 2 * 500 + 6 =
      // 1006, which the check below splits back into 2 and 6.
      for (int i = 0; i < kEach; ++i) engine::postHostMessage("AndroidObj", "AdSuccessCallBack", std::to_string(t * kEach + i));
    });
  // Joining first guarantees that all 2000 messages are queued before the single frame that must
  // deliver them.
  for (auto& h : hosts) h.join();
  EXPECT_TRUE(inbox.got.empty()) << "nothing arrives outside a frame";

  w.frames(1);
  ASSERT_EQ(inbox.got.size(), static_cast<size_t>(kThreads * kEach));
  std::vector<int> next(kThreads);
  for (auto& s : inbox.got) {
    const int n = std::stoi(s), t = n / kEach;
    // Order is checked per thread only, as messages from different threads may interleave freely.
    EXPECT_EQ(n % kEach, next[t]++) << "one thread's messages keep their order";
  }
  for (auto id : inbox.threads) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(engine::pendingHostMessages(), 0u);
}

TEST(HostMessages, DeliveredBeforeTheFramesStepsAndOneSentDuringDeliveryWaitsAFrame) {
  World w;
  auto& inbox = w.eng.createObject("AndroidObj").addComponent<HostInbox>();
  // This frame brings updates to 1 before anything is posted. The first message then records 1 and
  // its follow-up 2; delivery after the update step would record 2 and 3.
  w.frames(1);
  engine::postHostMessage("AndroidObj", "AdSuccessCallBack", "again");
  engine::postHostMessage("Nobody", "AdSuccessCallBack", "lost");  // no receiver needed
  w.frames(1);
  EXPECT_EQ(inbox.got, std::vector<std::string>({"again"}));
  w.frames(1);
  EXPECT_EQ(inbox.got, std::vector<std::string>({"again", "later"}));
  EXPECT_EQ(inbox.updatesBefore, std::vector<int>({1, 2})) << "each arrived before its frame's per-frame steps";
}
