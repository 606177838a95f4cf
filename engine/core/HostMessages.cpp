#include "engine/core/HostMessages.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<HostMessage> waiting;
  // Only one drain at a time owns `handing`; both vectors keep their capacity, so a steady
  // trickle of callbacks allocates nothing once they have grown.
  std::mutex drainMutex;
  std::vector<HostMessage> handing;
};

Queue& queue() {
  static Queue q;
  return q;
}

}  // namespace

void postHostMessage(std::string object, std::string method, std::string arg) {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  q.waiting.push_back({std::move(object), std::move(method), std::move(arg)});
}

size_t drainHostMessages(const std::function<void(HostMessage&)>& deliver) {
  Queue& q = queue();
  std::lock_guard drain(q.drainMutex);
  {
    std::lock_guard lock(q.mutex);
    if (q.waiting.empty()) return 0;
    q.handing.swap(q.waiting);
  }
  // Cleared even when a delivery throws, so a message is never handed out twice.
  struct Clear {
    std::vector<HostMessage>& v;
    ~Clear() { v.clear(); }
  } clear{q.handing};
  for (auto& m : q.handing) deliver(m);
  return q.handing.size();
}

size_t pendingHostMessages() {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  return q.waiting.size();
}

}  // namespace engine
