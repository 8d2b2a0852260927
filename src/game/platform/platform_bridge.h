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
  // The cloud dictionary, or the empty record.
  Signal<const VariantDict&> cloud_data_loaded;

  virtual void initialize() {}
  virtual std::string get_platform_name() const { return "unknown"; }
  // The operating system's language code.
  virtual std::string get_preferred_language();
  // Emits cloud_data_loaded before returning.
  virtual void load_cloud_save() { cloud_data_loaded.emit(VariantDict{}); }
  virtual void save_cloud_data(const VariantDict& data) { (void)data; }
  virtual void gameplay_start() {}
  virtual void gameplay_stop() {}
  virtual void game_ready() {}
  virtual bool is_available() const { return false; }

  // The last language the platform named ("" before any), also one named during initialize,
  // before anyone could listen.
  const std::string& language() const { return language_; }

 protected:
  // Remembers and emits platform_language_received.
  void announce_language(const std::string& language) {
    language_ = language;
    platform_language_received.emit(language);
  }

 private:
  std::string language_;
};

}  // namespace sv
