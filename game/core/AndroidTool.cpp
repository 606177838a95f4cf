/*
 * Sends ad and menu requests to the host by method name and runs stored callbacks when the host
 * reports success. CallAdEvent() files a callback under an action and sends the action's number
 * out; the host returns that number as text to AdSuccessCallBack(), which looks the callback up.
 * Both sides must use the same instance, so single() creates one persistent object and awake()
 * registers it.
 */
#include "game/core/AndroidTool.h"

#include "engine/core/Host.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "game/core/CallAndroidUtil.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

namespace game {

AndroidTool* AndroidTool::_single = nullptr;

namespace {
// Text from outside the game is shown only as printable characters, at most 64 of them, so it
// can neither forge log lines nor flood the log.
std::string printable(const std::string& s) {
  std::string out;
  // The unsigned type matters: as signed values, UTF-8 bytes from 0x80 up would be negative, pass
  // the < 0x20 test and turn into '?'.
  for (unsigned char ch : s.substr(0, 64)) out += (ch < 0x20 || ch == 0x7f) ? '?' : static_cast<char>(ch);
  if (s.size() > 64) out += "...";
  return out;
}
}  // namespace

void AndroidTool::describe(engine::ClassBuilder<AndroidTool>& c) {
  c.method("AdSuccessCallBack", &AndroidTool::AdSuccessCallBack)
      .method("Ad1Func", &AndroidTool::Ad1Func)
      .method("Ad2Func", &AndroidTool::Ad2Func)
      .method("KeFu", &AndroidTool::KeFu)
      .method("MoreGame", &AndroidTool::MoreGame)
      .method("Hide", &AndroidTool::Hide)
      .method("QuitGame", &AndroidTool::QuitGame);
}

AndroidTool& AndroidTool::single() {
  if (!_single) {
    engine::Engine* eng = engine::Engine::current();
    if (!eng) throw std::runtime_error("AndroidTool: no running engine");
    engine::SceneObject& obj = eng->createObject(objName);
    eng->dontDestroyOnLoad(obj);
    obj.addComponent<AndroidTool>();  // its creation step sets _single
  }
  return *_single;
}

void AndroidTool::awake() {
  if (!_single) _single = this;
  // operator[] creates an empty list for each action. An empty list still counts as having no
  // callback when a success arrives.
  actions[AndroidToolEnum::None];
  actions[AndroidToolEnum::DeLock1];
  // Open the bridge class and read the current activity, kept for the whole run.
  engine::host().attach();
  jc = true;
  jo = true;
}

void AndroidTool::onDestroy() {
  // A duplicate component never became the shared one, so its destruction must not clear the
  // pointer. Once cleared, the next single() builds a new object.
  if (_single == this) _single = nullptr;
}

std::string AndroidTool::nameOf(int value) {
  switch (value) {
    case 0: return "None";
    case 1: return "DeLock1";
    default: return std::to_string(value);
  }
}

void AndroidTool::CallAdEvent(AndroidToolEnum type, AdCallBack callBack) {
  // Replaces the whole list, so an earlier callback for this action is dropped. It is stored
  // before the request because the host call is synchronous and a success reported during it must
  // find the callback. A null callback is stored too and skipped later.
  actions[type] = {std::move(callBack)};
  Ad1Func(static_cast<int>(type));
}

void AndroidTool::RemoveEvent(AndroidToolEnum type, const AdCallBack& callBack) {
  auto it = actions.find(type);
  if (it == actions.end()) return;
  // Compares pointers, so the caller must pass the very AdCallBack it stored; a new one made from
  // the same function does not match.
  std::erase(it->second, callBack);
}

void AndroidTool::Ad1Func(int i) {
  engine::log::info("视频广告" + nameOf(i));
  CallAndroidUtil::GetInstance().CallAndroid(gameVideo1, {std::to_string(i)});
}

void AndroidTool::Ad2Func() {
  engine::log::info("插屏广告");
  CallAndroidUtil::GetInstance().CallAndroid(gameVideo2);
}

void AndroidTool::KeFu() {
  engine::log::info("Kefu");
  CallAndroidUtil::GetInstance().CallAndroid("KeFu");
}

void AndroidTool::MoreGame() {
  engine::log::info("MoreGame");
  CallAndroidUtil::GetInstance().CallAndroid("MoreGame");
}

void AndroidTool::Hide() {
  engine::log::info("Hide");
  CallAndroidUtil::GetInstance().CallAndroid("Hide");
}

void AndroidTool::QuitGame() {
  engine::log::info("QuitGame");
  CallAndroidUtil::GetInstance().CallAndroid("QuitGame");
}

void AndroidTool::AdSuccessCallBack(const std::string& iStr) {
  // A decimal integer, blanks around it allowed.
  size_t b = 0, e = iStr.size();
  while (b < e && std::isspace(static_cast<unsigned char>(iStr[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(iStr[e - 1]))) --e;
  int i = 0;
  const char* first = iStr.data() + b;
  if (b < e && *first == '+') ++first;
  // from_chars accepts a minus but no plus, hence the skip above. " +1 " gives 1, while "1x" stops
  // before the end and an overflowing number sets ec, so both are rejected.
  auto [p, ec] = std::from_chars(first, iStr.data() + e, i);
  if (b == e || ec != std::errc() || p != iStr.data() + e)
    throw std::invalid_argument("此委托没有数据" + printable(iStr));
  // The cast comes before the range check, which is well defined because a scoped enum has int
  // beneath it; an unknown number simply finds no entry.
  auto it = actions.find(static_cast<AndroidToolEnum>(i));
  if (i < 0 || i > 1 || it == actions.end() || it->second.empty())
    throw std::invalid_argument("此委托没有数据" + nameOf(i));
  // The callbacks stay stored after they ran. Copy: a callback may replace them.
  const auto callbacks = it->second;
  // The copied list shares ownership of the functions, so one that removes or replaces itself
  // stays alive while it runs. An exception from a callback skips those after it.
  for (auto& cb : callbacks)
    if (cb && *cb) (*cb)();
}

}  // namespace game

OUTPOST_COMPONENT(game::AndroidTool)
