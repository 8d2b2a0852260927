// The browser build's way to the hosting page: evaluate page script, hand the page callbacks,
// call methods of a page object. Desktop builds have none (Platform::javascript_bridge() is null).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sv {

class JavaScriptBridge {
 public:
  // A page-callable callback receives its arguments converted to text ("" for undefined).
  using Callback = std::function<void(const std::vector<std::string>& args)>;

  virtual ~JavaScriptBridge() = default;

  // Evaluates `script` for its effect; false (logged) when it threw.
  virtual bool eval(const std::string& script) = 0;
  // Evaluates `script` for its value: the text when the value is a string, nothing when the
  // script threw or gave anything else (not logged: the caller knows what it expected).
  virtual std::optional<std::string> eval_string(const std::string& script) = 0;
  // A callback the page can call for as long as this bridge lives; returns its id.
  virtual int create_callback(Callback callback) = 0;
  // Whether window[name] is an object (or function) right now.
  virtual bool has_object(const std::string& name) = 0;
  // Calls window[object][method](callbacks...) when that member is a function; false when it is
  // not one or the call threw.
  virtual bool call_with_callbacks(const std::string& object, const std::string& method,
                                   const std::vector<int>& callback_ids) = 0;
};

}  // namespace sv
