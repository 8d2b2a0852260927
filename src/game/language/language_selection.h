// Which interface language is in force. The stored choice is "auto" or one of the four
// languages; "auto" follows the language the platform reported, else the bridge's preferred
// language, else the operating system's. Anything else falls back to Russian. A stored value
// that is not one of the choices reads as "auto" (the file is left as it is).
//
// The locale is applied through a callback (the translation service's set_locale plus the
// scene-wide "translation changed" notice), so this class stays plain.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sv {

class LanguageSelection {
 public:
  static constexpr const char* AUTO = "auto";
  static constexpr const char* FALLBACK_LOCALE = "ru";

  using ApplyLocale = std::function<void(const std::string& locale)>;
  using LanguageSource = std::function<std::string()>;

  // `bridge_language` answers the platform bridge's preferred language ("" when none),
  // `os_language` the operating system's locale language. Either may be empty.
  LanguageSelection(ApplyLocale apply, LanguageSource bridge_language, LanguageSource os_language);

  // The first two characters in lower case when they are ru, en, es or tr; otherwise "ru".
  static std::string normalize_language(const std::string& language);
  // The stored choice as the game reads it: "auto", "ru", "en", "es" or "tr"; anything else
  // (missing, "de", "EN") is "auto".
  static std::string read_choice(const std::string& stored);
  // "auto", "ru", "en", "es", "tr", then back to "auto"; a value outside it counts as "auto".
  static const std::vector<std::string>& cycle();
  static std::string next_in_cycle(const std::string& stored);
  // "Русский", "English", "Español", "Türkçe"; `auto_text` (the translated
  // SETTINGS_LANGUAGE_AUTO) for "auto" and anything else.
  static std::string button_text(const std::string& stored, const std::string& auto_text);

  // Normalized: the last language the platform reported, else the bridge's, else the OS's.
  std::string get_auto_language() const;
  // The locale the stored choice gives now.
  std::string locale_for(const std::string& stored) const;

  // Start-up and after a cloud merge: applies the stored choice.
  void apply_saved_language(const std::string& stored);
  // The bridge reported a language. It is remembered (when not empty) for later "auto"
  // choices; it is applied only while the stored choice reads as "auto". True when applied:
  // the caller then sends a fresh menu snapshot.
  bool on_platform_language_received(const std::string& stored, const std::string& language);
  // The menu picked `choice`: applies it. Returns the value to store under "language" (the
  // choice as read, so an unknown one is stored as "auto").
  std::string on_menu_language_changed(const std::string& choice);

  // "" before the first apply.
  const std::string& applied_locale() const { return applied_locale_; }
  const std::string& last_platform_language() const { return last_platform_language_; }

 private:
  void _apply(const std::string& locale);

  ApplyLocale apply_;
  LanguageSource bridge_language_;
  LanguageSource os_language_;
  std::string last_platform_language_;
  std::string applied_locale_;
};

}  // namespace sv
