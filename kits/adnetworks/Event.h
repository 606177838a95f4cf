// A multicast SDK event: handlers are added and removed by id and called in the order added.
// The SDKs raise these only from Simulation::pump(), never from inside a request.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace adnetworks {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Adds a handler; returns the id that remove() takes.
  int add(Handler handler) {
    handlers_.emplace_back(nextId_, std::move(handler));
    return nextId_++;
  }
  void remove(int id) { std::erase_if(handlers_, [id](const auto& e) { return e.first == id; }); }
  void clear() { handlers_.clear(); }
  [[nodiscard]] bool empty() const { return handlers_.empty(); }

  // Calls every handler added before the call; a handler may add or remove handlers meanwhile.
  void raise(Args... args) const {
    const auto snapshot = handlers_;
    for (const auto& [id, handler] : snapshot)
      if (handler) handler(args...);
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};

}  // namespace adnetworks
