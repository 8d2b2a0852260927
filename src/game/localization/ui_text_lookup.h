// The menu's three text lookups over the translation service: plain (text or key), fallback
// (catalogue, then the caller's text, then the built-in Russian text, then the key) and guarded
// (a text with an unfilled placeholder, or equal to its key, is replaced and logged). Developer
// builds also log required keys missing from the current catalogue, once per locale and key.
#pragma once
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/i18n/translation_server.h"

namespace sv {

class UiTextLookup {
 public:
  static const std::map<std::string, std::string>& FALLBACK_TRANSLATIONS();
  static const std::vector<std::string>& REQUIRED_UI_TRANSLATION_KEYS();
  // Every key the game looks up (the catalogues carry all of them), from ui_keys.def.
  static const std::vector<std::string>& UI_TRANSLATION_KEYS();

  // `translations` must outlive the lookup.
  explicit UiTextLookup(const TranslationServer& translations, bool developer_build = kDeveloperBuild);

  std::string tr(const std::string& key) const;
  std::string tr_or_fallback(const std::string& key, const std::string& fallback = "");
  std::string safe_label_text(const std::string& text, const std::string& fallback, const std::string& key) const;

  // Logs a required key whose plain lookup gave the key itself (developer builds only).
  void check_required_key(const std::string& key, const std::string& looked_up);
  void check_all_required_keys();
  const std::set<std::pair<std::string, std::string>>& warned_missing_translations() const { return warned_; }

  // Replaces "{name}" by its value for every name given; other placeholders stay as they are.
  static std::string fill_placeholders(const std::string& text, const std::map<std::string, std::string>& values);

#ifdef SILLVANE_DEV_BUILD
  static constexpr bool kDeveloperBuild = true;
#else
  static constexpr bool kDeveloperBuild = false;
#endif

 private:
  const TranslationServer& translations_;
  bool developer_build_;
  std::set<std::pair<std::string, std::string>> warned_;  // (locale, key)
};

// Registers localization/ui.<locale>.po for ru, en, es and tr; returns how many loaded.
int load_ui_catalogues(TranslationServer& translations, const std::string& resource_dir);

}  // namespace sv
