// The engine's JavaScript bridge on Emscripten: page script runs through a guarded eval, and
// callbacks reach the page as plain functions that call back into the module.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/javascript_bridge.h"

namespace sv {

class WebJavaScriptBridge : public JavaScriptBridge {
 public:
  WebJavaScriptBridge();
  ~WebJavaScriptBridge() override;

  bool eval(const std::string& script) override;
  std::optional<std::string> eval_string(const std::string& script) override;
  int create_callback(Callback callback) override;
  bool has_object(const std::string& name) override;
  bool call_with_callbacks(const std::string& object, const std::string& method,
                           const std::vector<int>& callback_ids) override;

  // From the page: runs callback `id` with its arguments as a JSON array of texts.
  void deliver(int id, const char* args_json);
  // Runs after each delivered callback: the page's answer may have given the game work, and a
  // resting loop has to wake for it.
  std::function<void()> after_delivery;

 private:
  std::vector<Callback> callbacks_;
};

}  // namespace sv
