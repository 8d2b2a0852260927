// A stand-in for the hosting page: answers the language and cloud texts the Yandex bridge reads,
// records every script and page call, and keeps the callbacks so a test can call them as the
// page would.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/javascript_bridge.h"
#include "game/platform/yandex_platform_bridge.h"

namespace sv::test {

class FakePage : public JavaScriptBridge {
 public:
  std::optional<std::string> language = std::string("tr");
  std::optional<std::string> cloud = std::string("{}");
  bool has_page_object = true;
  // The platform paused the game before it registered: the page hands the pause over then.
  bool paused_before_register = false;
  std::vector<std::string> evaluated;
  std::vector<std::pair<std::string, std::vector<int>>> calls;
  std::vector<Callback> callbacks;

  bool eval(const std::string& script) override {
    evaluated.push_back(script);
    return true;
  }
  std::optional<std::string> eval_string(const std::string& script) override {
    evaluated.push_back(script);
    if (script == YandexPlatformBridge::SCRIPT_GET_LANGUAGE) return language;
    if (script == YandexPlatformBridge::SCRIPT_GET_CLOUD_SAVE) return cloud;
    return std::nullopt;
  }
  int create_callback(Callback callback) override {
    callbacks.push_back(std::move(callback));
    return static_cast<int>(callbacks.size()) - 1;
  }
  bool has_object(const std::string& name) override { return has_page_object && name == "SillvaneYandexBridge"; }
  bool call_with_callbacks(const std::string& object, const std::string& method, const std::vector<int>& ids) override {
    calls.push_back({object + "." + method, ids});
    if (paused_before_register && method == "registerGameApiCallbacks" && !ids.empty()) callbacks[ids[0]]({});
    return true;
  }

  int count(const char* script) const {
    int n = 0;
    for (const std::string& s : evaluated) n += s == script;
    return n;
  }
  // Scripts that push a cloud copy.
  int cloud_pushes() const {
    int n = 0;
    for (const std::string& s : evaluated) n += s.rfind(YandexPlatformBridge::SCRIPT_SAVE_CLOUD_BEFORE, 0) == 0;
    return n;
  }
  // The platform's pause (first) and resume (second) callbacks, as registered.
  void call_registered(const std::string& method, std::size_t index, const std::vector<std::string>& args = {}) {
    for (const auto& [name, ids] : calls) {
      if (name == std::string(YandexPlatformBridge::PAGE_OBJECT) + "." + method && index < ids.size()) {
        callbacks[ids[index]](args);
        return;
      }
    }
  }
  void platform_pause() { call_registered("registerGameApiCallbacks", 0); }
  void platform_resume() { call_registered("registerGameApiCallbacks", 1); }
  // The page's read of the player's data answered after the game had started.
  void late_cloud_answer(const std::string& text) { call_registered("registerCloudSaveCallback", 0, {text}); }
};

}  // namespace sv::test
