#include "game/platform/yandex_platform_bridge.h"

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"

namespace sv {

YandexPlatformBridge::YandexPlatformBridge(JavaScriptBridge* page, bool browser_build)
    : page_(page), browser_build_(browser_build) {}

void YandexPlatformBridge::initialize() {
  available_ = browser_build_ && page_ != nullptr;
  if (!available_) return;
  _register_callbacks();
  _send(SCRIPT_INITIALIZE);
  std::string language = get_preferred_language();
  if (!language.empty()) announce_language(language);
}

void YandexPlatformBridge::_register_callbacks() {
  // The page keeps its callbacks for as long as it lives, longer than this bridge may.
  std::weak_ptr<int> alive = alive_;
  pause_callback_ = page_->create_callback([this, alive](const std::vector<std::string>&) {
    if (!alive.expired()) announce_pause(true);
  });
  resume_callback_ = page_->create_callback([this, alive](const std::vector<std::string>&) {
    if (!alive.expired()) announce_pause(false);
  });
  language_callback_ = page_->create_callback([this, alive](const std::vector<std::string>& args) {
    if (!alive.expired() && !args.empty() && !args[0].empty()) announce_language(args[0]);
  });
  cloud_callback_ = page_->create_callback([this, alive](const std::vector<std::string>& args) {
    if (!alive.expired()) cloud_data_loaded.emit(_parse_cloud(args.empty() ? std::string() : args[0]));
  });
  page_object_ = page_->has_object(PAGE_OBJECT);
  if (!page_object_) {
    log_warning("YandexPlatformBridge: the page has no SillvaneYandexBridge; no cloud save, platform pause or language");
    return;
  }
  // Members that are not functions are skipped by the engine's bridge. A page may call the pause
  // callback during its registration: a pause that came before the game could listen.
  page_->call_with_callbacks(PAGE_OBJECT, "registerGameApiCallbacks", {pause_callback_, resume_callback_});
  page_->call_with_callbacks(PAGE_OBJECT, "registerLanguageCallback", {language_callback_});
  // A page that reads the player's data after the game has started hands its answer here.
  page_->call_with_callbacks(PAGE_OBJECT, "registerCloudSaveCallback", {cloud_callback_});
}

// A script that throws is reported by the engine's bridge. Without the page object every
// text would be a no-op.
void YandexPlatformBridge::_send(const char* script) {
  if (page_object_) page_->eval(script);
}

std::string YandexPlatformBridge::_read_text(const char* script, const char* what, const std::string& fallback) {
  if (!page_object_) return fallback;
  std::optional<std::string> text = page_->eval_string(script);
  if (text) return *text;
  log_warning(format("YandexPlatformBridge: %s did not answer with text; using %s", what, fallback.c_str()));
  return fallback;
}

std::string YandexPlatformBridge::get_preferred_language() {
  if (!available_) return "";
  return _read_text(SCRIPT_GET_LANGUAGE, "getLanguage", "");
}

VariantDict YandexPlatformBridge::load_cloud_save() {
  if (!available_) return {};
  return _parse_cloud(_read_text(SCRIPT_GET_CLOUD_SAVE, "getCloudSave", "{}"));
}

VariantDict YandexPlatformBridge::_parse_cloud(const std::string& text) {
  if (text.size() > MAX_CLOUD_TEXT_BYTES) {
    log_warning(format("YandexPlatformBridge: cloud save of %zu bytes is over the %zu byte limit; keeping the local file",
                       text.size(), MAX_CLOUD_TEXT_BYTES));
    return {};
  }
  std::optional<Variant> parsed = parse_json(text);
  if (parsed && parsed->is_dictionary()) return *parsed->dictionary();
  return {};
}

std::string YandexPlatformBridge::save_cloud_script(const VariantDict& data) {
  // Concatenated, never used as a format: the text may hold any character, "%s" included.
  // to_json writes non-finite numbers as null, so the page always gets valid JSON.
  return std::string(SCRIPT_SAVE_CLOUD_BEFORE) + to_json_string_literal(to_json(Variant(data))) +
         SCRIPT_SAVE_CLOUD_AFTER;
}

void YandexPlatformBridge::save_cloud_data(const VariantDict& data) {
  if (!available_ || !page_object_) return;
  page_->eval(save_cloud_script(data));
}

void YandexPlatformBridge::gameplay_start() {
  if (available_) _send(SCRIPT_GAMEPLAY_START);
}

void YandexPlatformBridge::gameplay_stop() {
  if (available_) _send(SCRIPT_GAMEPLAY_STOP);
}

void YandexPlatformBridge::game_ready() {
  if (!available_ || ready_sent_) return;
  ready_sent_ = true;
  _send(SCRIPT_GAME_READY);
}

}  // namespace sv
