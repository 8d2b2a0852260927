// The browser build on Yandex Games: reaches the page object SillvaneYandexBridge through the
// engine's JavaScript bridge with fixed page-script texts. Every text guards against a missing
// object or member, so a page without them turns each call into a no-op.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/javascript_bridge.h"
#include "game/platform/platform_bridge.h"

namespace sv {

class YandexPlatformBridge : public PlatformBridge {
 public:
  static constexpr const char* PAGE_OBJECT = "SillvaneYandexBridge";
  // Larger cloud answers are not parsed (the local file stays).
  static constexpr std::size_t MAX_CLOUD_TEXT_BYTES = 1024 * 1024;

  static constexpr const char* SCRIPT_INITIALIZE =
      "window.SillvaneYandexBridge && window.SillvaneYandexBridge.initialize && "
      "window.SillvaneYandexBridge.initialize();";
  static constexpr const char* SCRIPT_GET_LANGUAGE =
      "window.SillvaneYandexBridge && window.SillvaneYandexBridge.getLanguage ? "
      "window.SillvaneYandexBridge.getLanguage() : ''";
  static constexpr const char* SCRIPT_GET_CLOUD_SAVE =
      "window.SillvaneYandexBridge && window.SillvaneYandexBridge.getCloudSave ? "
      "window.SillvaneYandexBridge.getCloudSave() : '{}'";
  // The JSON string literal of the cloud text goes between these two halves.
  static constexpr const char* SCRIPT_SAVE_CLOUD_BEFORE =
      "window.SillvaneYandexBridge && window.SillvaneYandexBridge.saveCloudSave && "
      "window.SillvaneYandexBridge.saveCloudSave(";
  static constexpr const char* SCRIPT_SAVE_CLOUD_AFTER = ");";
  static constexpr const char* SCRIPT_GAMEPLAY_START =
      "window.SillvaneYandexBridge && window.SillvaneYandexBridge.gameplayStart && "
      "window.SillvaneYandexBridge.gameplayStart();";
  static constexpr const char* SCRIPT_GAMEPLAY_STOP =
      "window.SillvaneYandexBridge && window.SillvaneYandexBridge.gameplayStop && "
      "window.SillvaneYandexBridge.gameplayStop();";
  static constexpr const char* SCRIPT_GAME_READY =
      "window.SillvaneYandexBridge && window.SillvaneYandexBridge.gameReady && "
      "window.SillvaneYandexBridge.gameReady();";

  // `page` is the engine's JavaScript bridge (null outside a browser); not owned.
  // `browser_build` is is_browser_build() unless a test says otherwise.
  explicit YandexPlatformBridge(JavaScriptBridge* page, bool browser_build);

  void initialize() override;
  std::string get_platform_name() const override { return available_ ? "yandex" : "standalone"; }
  std::string get_preferred_language() override;
  VariantDict load_cloud_save() override;
  void save_cloud_data(const VariantDict& data) override;
  void gameplay_start() override;
  void gameplay_stop() override;
  void game_ready() override;
  bool is_available() const override { return available_; }

  // The full script save_cloud_data sends for `data`.
  static std::string save_cloud_script(const VariantDict& data);

 private:
  void _register_callbacks();
  void _send(const char* script);
  // The cloud text as a record: the empty one (with a warning when too large) unless it is a
  // JSON object.
  static VariantDict _parse_cloud(const std::string& text);
  // The page's answer when it is text; `fallback` with a warning when the call threw or
  // answered anything else.
  std::string _read_text(const char* script, const char* what, const std::string& fallback);

  JavaScriptBridge* page_;
  bool browser_build_;
  bool available_ = false;
  bool ready_sent_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  int pause_callback_ = -1;
  int resume_callback_ = -1;
  int language_callback_ = -1;
  int cloud_callback_ = -1;
  // False when the page has no SillvaneYandexBridge (or reading it threw): nothing is sent.
  bool page_object_ = false;
};

}  // namespace sv
