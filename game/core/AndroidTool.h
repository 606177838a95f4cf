// The self-contained host bridge with a way back: the host calls AdSuccessCallBack by named
// message on the object "AndroidObj" when a rewarded action succeeded, and the callback stored
// for that action runs.
#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

enum class AndroidToolEnum { None = 0, DeLock1 = 1 };

// A callback; stored and removed by identity.
using AdCallBack = std::shared_ptr<const std::function<void()>>;
inline AdCallBack makeAdCallBack(std::function<void()> fn) {
  return std::make_shared<const std::function<void()>>(std::move(fn));
}

class AndroidTool : public engine::Component {
 public:
  static constexpr const char* objName = "AndroidObj";
  static constexpr const char* gameVideo1 = "GameVideo1";
  static constexpr const char* gameVideo2 = "ChaPing";

  // The shared instance; on first use makes "AndroidObj", kept across scene loads.
  static AndroidTool& single();

  bool jc = false;  // the bridge class through which the activity is found has been opened
  bool jo = false;  // the host activity has been read
  std::map<AndroidToolEnum, std::vector<AdCallBack>> actions;

  static void describe(engine::ClassBuilder<AndroidTool>& c);
  void awake() override;
  void onDestroy() override;

  void CallAdEvent(AndroidToolEnum type, AdCallBack callBack);
  void RemoveEvent(AndroidToolEnum type, const AdCallBack& callBack);
  void Ad1Func(int i);
  void Ad2Func();
  void KeFu();
  void MoreGame();
  void Hide();
  void QuitGame();
  // The host's entry back into the game; `iStr` is the decimal number of an AndroidToolEnum.
  void AdSuccessCallBack(const std::string& iStr);

  // The enumerator's name, or the number itself for a value that is no enumerator.
  static std::string nameOf(int value);

 private:
  static AndroidTool* _single;
};

}  // namespace game
