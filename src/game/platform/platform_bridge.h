// The room's one way to the hosting platform: pause and resume requests, the player's language,
// the cloud save, readiness and play notices. The director talks only to this interface; the
// Yandex bridge serves the browser build, the standalone bridge everything else.
#pragma once
#include <string>

#include "engine/core/variant.h"
#include "engine/scene/signal.h"

namespace sv {

class PlatformBridge {
 public:
  virtual ~PlatformBridge() = default;

  Signal<> platform_pause_requested;
  Signal<> platform_resume_requested;
  Signal<const std::string&> platform_language_received;
  // A late answer of the cloud read: the page had not read the player's data yet when
  // load_cloud_save asked, and has now (the cloud dictionary, or the empty record).
  Signal<const VariantDict&> cloud_data_loaded;

  virtual void initialize() {}
  virtual std::string get_platform_name() const { return "unknown"; }
  // The operating system's language code.
  virtual std::string get_preferred_language();
  // The cloud dictionary as the page has it now, or the empty record.
  virtual VariantDict load_cloud_save() { return {}; }
  virtual void save_cloud_data(const VariantDict& data) { (void)data; }
  virtual void gameplay_start() {}
  virtual void gameplay_stop() {}
  virtual void game_ready() {}
  virtual bool is_available() const { return false; }

  // The last language the platform named ("" before any), also one named during initialize,
  // before anyone could listen.
  const std::string& language() const { return language_; }
  // Whether the platform's last word was a pause: a page may hand over a pause that came before
  // the callbacks were registered, which is before anyone could listen.
  bool platform_paused() const { return platform_paused_; }

 protected:
  // Remembers and emits platform_language_received.
  void announce_language(const std::string& language) {
    language_ = language;
    platform_language_received.emit(language);
  }
  // Remember and emit a pause or a resume.
  void announce_pause(bool paused) {
    platform_paused_ = paused;
    if (paused) {
      platform_pause_requested.emit();
    } else {
      platform_resume_requested.emit();
    }
  }

 private:
  std::string language_;
  bool platform_paused_ = false;
};

}  // namespace sv
