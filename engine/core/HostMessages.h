// Named messages the host activity sends into the game from its own threads. They wait here
// until the main thread takes them between two frames, so no host thread ever runs game code
// in the middle of a frame.
#pragma once

#include <functional>
#include <string>

namespace engine {

struct HostMessage {
  std::string object;  // the scene object's name ("AndroidObj")
  std::string method;  // the named message ("AdSuccessCallBack")
  std::string arg;     // its one string argument, exactly as the host sent it
};

// Safe from any thread.
void postHostMessage(std::string object, std::string method, std::string arg);

// Hands every waiting message, oldest first, to `deliver` on the calling thread (the main
// thread, between frames); a message posted while they are handed out waits for the next
// drain. Returns how many were handed out.
size_t drainHostMessages(const std::function<void(HostMessage&)>& deliver);

// Messages waiting now (diagnostics and tests).
[[nodiscard]] size_t pendingHostMessages();

}  // namespace engine
