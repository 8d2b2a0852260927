#include "engine/platform/web/web_javascript_bridge.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"

namespace sv {

namespace {

WebJavaScriptBridge* g_bridge = nullptr;

// Kind 0: run for the effect (1 = ran, 0 = threw). Kind 1: the value when it is a string.
// The answer is malloc'ed UTF-8 prefixed with 's' (a string), 'x' (something else) or
// 'e' (threw); the caller frees it. Indirect eval: the script sees only the global scope.
EM_JS(char*, sv_js_eval, (const char* script, int want_value), {
  var out;
  try {
    var value = (0, eval)(UTF8ToString(script));
    out = want_value ? (typeof value === 'string' ? 's' + value : 'x') : 's';
  } catch (e) {
    out = 'e' + String(e && e.message ? e.message : e);
  }
  var size = lengthBytesUTF8(out) + 1;
  var ptr = _malloc(size);
  stringToUTF8(out, ptr, size);
  return ptr;
});

EM_JS(void, sv_js_make_callback, (int id), {
  Module.svCallbacks = Module.svCallbacks || {};
  Module.svCallbacks[id] = function() {
    var args = [];
    for (var i = 0; i < arguments.length; ++i) {
      var a = arguments[i];
      args.push(a === undefined || a === null ? "" : String(a));
    }
    var text = JSON.stringify(args);
    var size = lengthBytesUTF8(text) + 1;
    var ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    try {
      _sv_js_deliver_callback(id, ptr);
    } finally {
      _free(ptr);
    }
  };
});

// An object that throws when read counts as missing.
EM_JS(int, sv_js_has_object, (const char* name), {
  try {
    var v = window[UTF8ToString(name)];
    return (v !== null && (typeof v === 'object' || typeof v === 'function')) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

// 1 when window[object][method] is a function and returned; 0 when it is missing, not a
// function, or threw.
EM_JS(int, sv_js_call_with_callbacks, (const char* object, const char* method, const int* ids, int count), {
  try {
    var o = window[UTF8ToString(object)];
    if (o === null || o === undefined) return 0;
    var f = o[UTF8ToString(method)];
    if (typeof f !== 'function') return 0;
    var args = [];
    for (var i = 0; i < count; ++i) args.push(Module.svCallbacks[HEAP32[(ids >> 2) + i]]);
    f.apply(o, args);
    return 1;
  } catch (e) {
    console.warn('WARNING: page method ' + UTF8ToString(method) + ' threw: ' + e);
    return 0;
  }
});

std::string take(char* p) {
  std::string s = p ? std::string(p) : std::string("e");
  std::free(p);
  return s;
}

}  // namespace

WebJavaScriptBridge::WebJavaScriptBridge() { g_bridge = this; }

WebJavaScriptBridge::~WebJavaScriptBridge() {
  if (g_bridge == this) g_bridge = nullptr;
}

bool WebJavaScriptBridge::eval(const std::string& script) {
  std::string answer = take(sv_js_eval(script.c_str(), 0));
  if (answer[0] == 'e') {
    log_warning(format("JavaScriptBridge: page script threw: %s", answer.c_str() + 1));
    return false;
  }
  return true;
}

std::optional<std::string> WebJavaScriptBridge::eval_string(const std::string& script) {
  std::string answer = take(sv_js_eval(script.c_str(), 1));
  // A throw reads as no text; the caller decides what that means and warns once.
  if (answer[0] == 's') return answer.substr(1);
  return std::nullopt;
}

int WebJavaScriptBridge::create_callback(Callback callback) {
  callbacks_.push_back(std::move(callback));
  const int id = static_cast<int>(callbacks_.size()) - 1;
  sv_js_make_callback(id);
  return id;
}

bool WebJavaScriptBridge::has_object(const std::string& name) { return sv_js_has_object(name.c_str()) != 0; }

bool WebJavaScriptBridge::call_with_callbacks(const std::string& object, const std::string& method,
                                              const std::vector<int>& ids) {
  return sv_js_call_with_callbacks(object.c_str(), method.c_str(), ids.data(), static_cast<int>(ids.size())) != 0;
}

void WebJavaScriptBridge::deliver(int id, const char* args_json) {
  if (id < 0 || id >= static_cast<int>(callbacks_.size()) || !callbacks_[id]) return;
  std::vector<std::string> args;
  if (std::optional<Variant> parsed = parse_json(args_json ? args_json : "[]")) {
    if (const VariantArray* a = parsed->array()) {
      for (const Variant& v : *a) args.push_back(v.as_string());
    }
  }
  callbacks_[id](args);
  if (after_delivery) after_delivery();
}

}  // namespace sv

extern "C" EMSCRIPTEN_KEEPALIVE void sv_js_deliver_callback(int id, const char* args_json) {
  if (sv::g_bridge) sv::g_bridge->deliver(id, args_json);
}
